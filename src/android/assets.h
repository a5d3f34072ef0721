// The asset manager, which is made when first needed.
#pragma once

// Lets go of it. Assets that are open stay usable.
void Android_JNI_DestroyAssetManager();
