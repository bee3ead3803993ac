/*
 * Looks each key code up in a small table of answers and keeps reading keys until one of them has
 * an answer.
 */
#include "support/shared/yes_no.h"

#include <cstdint>

#include "platform/key_codes.h"
#include "platform/keyboard.h"
#include "support/files/text_helpers.h"

namespace {

enum class Answer { None, Yes, No };

struct AnswerKey {
  uint8_t code;
  Answer answer;
};

// Codes after upper-casing.
constexpr AnswerKey kAnswerKeys[] = {
    {kKeyEnter, Answer::Yes}, {'A', Answer::Yes}, {'Y', Answer::Yes},
    {kKeyEscape, Answer::No}, {'N', Answer::No},
};

// Only the incoming code is upper-cased, so letters in the table must be capitals: "n" becomes "N"
// and finds No.
Answer AnswerOf(uint8_t code) {
  for (const AnswerKey& key : kAnswerKeys)
    if (key.code == UpperCaseKey(code)) return key.answer;
  return Answer::None;
}

}  // namespace

bool AskYesNo() {
  for (;;) {
    Answer answer = AnswerOf(ReadKey());
    if (answer != Answer::None) return answer == Answer::Yes;
  }
}
