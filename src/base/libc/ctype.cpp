/*
 * Classifies and converts characters by fixed ASCII ranges, whatever the locale. Any int may be
 * passed: negative values and those above 0x7F belong to no class, and the case conversions return
 * them unchanged.
 */
#include "KIV_stdlib.h"

namespace {

constexpr int kCaseDistance = 'a' - 'A';

constexpr bool between(int c, int first, int last) { return c >= first && c <= last; }

}  // namespace

int KIV_isupper(int c) { return between(c, 'A', 'Z'); }
int KIV_islower(int c) { return between(c, 'a', 'z'); }
int KIV_isalpha(int c) { return KIV_isupper(c) || KIV_islower(c); }
int KIV_isdigit(int c) { return between(c, '0', '9'); }
int KIV_isalnum(int c) { return KIV_isalpha(c) || KIV_isdigit(c); }
int KIV_isxdigit(int c) { return KIV_isdigit(c) || between(KIV_tolower(c), 'a', 'f'); }
// The range from '\t' to '\r' is 9 to 13, which takes in line feed, vertical tab and form feed.
int KIV_isspace(int c) { return c == ' ' || between(c, '\t', '\r'); }
int KIV_isblank(int c) { return c == ' ' || c == '\t'; }
int KIV_isprint(int c) { return between(c, ' ', '~'); }
int KIV_isgraph(int c) { return between(c, '!', '~'); }
int KIV_ispunct(int c) { return KIV_isgraph(c) && !KIV_isalnum(c); }
// That leaves 0 to 0x1F and 0x7F.
int KIV_iscntrl(int c) { return between(c, 0, 0x7F) && !KIV_isprint(c); }

int KIV_toupper(int c) { return KIV_islower(c) ? c - kCaseDistance : c; }
int KIV_tolower(int c) { return KIV_isupper(c) ? c + kCaseDistance : c; }
