#include <KIV.h>

int main(void) {
  /* Without the Java glue, the library starts only once it has been told to. */
  if (KIV_Init(KIV_INIT_TIMER) == 0 || !KIV_strstr(KIV_GetError(), "KIV_main.h")) return 1;
  KIV_SetMainReady();
  if (KIV_Init(KIV_INIT_TIMER) != 0) return 2;
  KIV_Quit();
  return 0;
}
