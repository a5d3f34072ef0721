// The moment from which KIV_GetTicks counts.
#pragma once

// Records it, unless it is recorded already. The first query does the same.
void KIV_TicksStart();

// Forgets it.
void KIV_TicksStop();
