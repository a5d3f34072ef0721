/*
 * Shows a message box by calling a Java method on the activity with the buttons spread over three
 * parallel arrays. One frame owns every reference, and *button_id is written only on success.
 */
#include "android/message_box.h"

#include <algorithm>
#include <iterator>

#include "android/glue.h"

namespace {

using kiv::jni::Frame;

jintArray colorArray(Frame& frame, const KIV_MessageBoxColorScheme* scheme) {
  if (!scheme) return nullptr;
  jint argb[std::extent_v<decltype(scheme->colors)>];
  std::ranges::transform(scheme->colors, argb, [](KIV_MessageBoxColor color) {
    // Alpha is always opaque: r 0x12, g 0x34, b 0x56 give 0xFF123456.
    return static_cast<jint>(0xFF000000 | color.r << 16 | color.g << 8 | color.b);
  });
  jintArray array = frame.newIntArray(std::size(argb));
  frame.store(array, 0, argb);
  return array;
}

}  // namespace

int Android_JNI_ShowMessageBox(const KIV_MessageBoxData* data, int* button_id) {
  Frame frame;
  jobject context = kiv::android::requireContext(frame);
  const int count = data->button_count;
  jintArray flags = frame.newIntArray(count);
  jintArray ids = frame.newIntArray(count);
  auto* texts = frame.newStringArray(count);
  for (int i = 0; frame && i < count; ++i) {
    // Reversed with three buttons, slot 0 takes button 2. Its id moves along, so the result needs
    // no mapping back.
    const auto& button = data->buttons[(data->flags & KIV_MESSAGEBOX_BUTTONS_REVERSED) ? count - 1 - i : i];
    frame.store(flags, i, {{static_cast<jint>(button.flags)}});
    frame.store(ids, i, {{button.button_id}});
    frame.store(texts, i, button.text);
  }
  jintArray colors = colorArray(frame, data->color_scheme);
  if (!frame) return -1;

  // The argument types form the descriptor used for the lookup, so changing one here changes which
  // Java method is sought.
  const int pressed = frame.call<int>(context, "messageboxShowMessageBox", static_cast<jint>(data->flags), data->title,
                                      data->message, flags, ids, texts, colors);
  if (!frame) {
    KIV_ClearError();  // The video core has its own words for this.
    return -1;
  }
  *button_id = pressed;
  return 0;
}
