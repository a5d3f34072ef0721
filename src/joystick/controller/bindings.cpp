/*
 * Turns the text of a mapping into bindings and applies their ranges to input values.
 * parseBindings splits the text at commas and colons into pairs of words; parseOutput reads the
 * controller side of a pair and parseInput the joystick side, and the binding is added if both
 * succeed. Signs and reversals are kept as ranges, so scale and presses can treat half, whole and
 * reversed axes alike.
 */
#include "joystick/controller/bindings.h"

#include <utility>

#include "KIV_string.h"
#include "base/support/failure.h"
#include "base/support/saturate.h"
#include "base/support/text.h"
#include "joystick/controller/names.h"

int KIV_ControllerBinding::scale(int value) const {
  if (input_range == output_range) return value;
  // How far along the input range the value lies. From 0..100 to 0..-1000, a value of 25 gives
  // 0.25 and then -250. The two ends of the input range must differ, or this divides by zero.
  const float along =
      static_cast<float>(value - input_range.from) / static_cast<float>(input_range.to - input_range.from);
  return output_range.from + kiv::saturate<int>(along * static_cast<float>(output_range.to - output_range.from));
}

bool KIV_ControllerBinding::presses(int value) const {
  // Halfway counts as pressed. For a range from 0 to -100 the threshold is -50, so -60 presses and
  // -40 does not.
  const int threshold = input_range.from + (input_range.to - input_range.from) / 2;
  return input_range.to < input_range.from ? value <= threshold : value >= threshold;
}

namespace kiv::controller {
namespace {

constexpr int kMaxWordLength = 20;

// One side of a field's colon.
struct Word {
  char text[kMaxWordLength + 1] = "";
  int position = 0;
};

Range rangeFor(char sign) {
  if (sign == '+') return {0, KIV_JOYSTICK_AXIS_MAX};
  if (sign == '-') return {0, KIV_JOYSTICK_AXIS_MIN};
  return {KIV_JOYSTICK_AXIS_MIN, KIV_JOYSTICK_AXIS_MAX};
}

bool parseOutput(const Word& word, KIV_ControllerBinding& binding) {
  std::string_view name = word.text;
  const char sign = takeSign(name);
  if (const KIV_ControllerAxis axis = axisNamed(name); axis >= 0) {
    binding.output = axisElement(axis);
    // A trigger runs from 0 to the maximum whatever sign is written before it.
    binding.output_range = rangeFor(isTrigger(binding.output) ? '+' : sign);
  } else if (const KIV_ControllerButton button = buttonNamed(name); button >= 0) {
    binding.output = buttonElement(button);
  } else {
    fail("Unexpected controller element %s", name.data());
    return false;
  }
  return true;
}

bool parseInput(const Word& word, KIV_ControllerBinding& binding) {
  std::string_view input = word.text;
  const char sign = takeSign(input);
  const char* text = input.data();
  // The tests go from left to right and stop at the terminator, so nothing behind a short word is
  // read.
  if (text[0] == 'a' && isDigit(text[1])) {
    binding.input = axisElement(KIV_atoi(text + 1));
    binding.input_range = rangeFor(sign);
    // The range of a2~ runs from the maximum down to the minimum, and that of +a2~ from the
    // maximum down to 0.
    if (input.ends_with('~')) std::swap(binding.input_range.from, binding.input_range.to);
  } else if (text[0] == 'b' && isDigit(text[1])) {
    binding.input = buttonElement(KIV_atoi(text + 1));
  } else if (text[0] == 'h' && isDigit(text[1]) && text[2] == '.' && isDigit(text[3])) {
    binding.input = hatElement(KIV_atoi(text + 1));
    // From h0.4 come hat 0 and mask 4.
    binding.hat_mask = KIV_atoi(text + 3);
  } else {
    fail("Unexpected joystick element: %s", text);
    return false;
  }
  return true;
}

void KIV_ParseMappingElement(const Word& element, const Word& input, Vector<KIV_ControllerBinding>& bindings) {
  KIV_ControllerBinding binding;
  // A field that does not parse is left out and the others are kept; only a failed push empties
  // the list.
  if (!parseOutput(element, binding) || !parseInput(input, binding) || bindings.push(binding)) return;
  bindings.clear();
  outOfMemory();
}

}  // namespace

Vector<KIV_ControllerBinding> parseBindings(std::string_view elements) {
  Vector<KIV_ControllerBinding> bindings;
  Word element;
  Word input;
  Word* word = &element;
  for (const char c : elements) {
    if (c == ' ') continue;
    if (c == ',') {
      KIV_ParseMappingElement(element, input, bindings);
      element = input = {};
      word = &element;
    } else if (c == ':') {
      word = &input;
      input.position = 0;
    } else if (word->position < kMaxWordLength) {
      word->text[word->position++] = c;
    } else {
      fail("%s name too large: %.*s", word == &element ? "Button" : "Joystick button", kMaxWordLength - 1, word->text);
      return bindings;
    }
  }
  // The last field may come without a comma after it.
  if (*element.text || *input.text) KIV_ParseMappingElement(element, input, bindings);
  return bindings;
}

}  // namespace kiv::controller
