#include "platform/key_decoder.h"

#include <curses.h>

#include <algorithm>

#include "platform/charset.h"

namespace {

struct CodeKey {
  int code;      // ncurses key code
  uint8_t byte;  // a character code, or with extended a scan code
  bool extended;
};

// Keys with fixed ncurses codes. Shifted, Ctrl and Alt function keys are the
// terminfo keys F13..F24, F25..F36 and F49..F60 (the xterm layout); they are
// added by KeyF() below.
constexpr CodeKey kFixedKeys[] = {
    {KEY_HOME, 71, true},  {KEY_UP, 72, true},    {KEY_PPAGE, 73, true}, {KEY_LEFT, 75, true},
    {KEY_RIGHT, 77, true}, {KEY_END, 79, true},   {KEY_DOWN, 80, true},  {KEY_NPAGE, 81, true},
    {KEY_IC, 82, true},    {KEY_DC, 83, true},    {KEY_BTAB, 15, true},  {KEY_BACKSPACE, 8, false},
    {KEY_ENTER, 13, false}, {KEY_A1, 71, true},   {KEY_A3, 73, true},    {KEY_C1, 79, true},
    {KEY_C3, 81, true},    {KEY_SLEFT, 75, true}, {KEY_SRIGHT, 77, true}, {KEY_SHOME, 71, true},
    {KEY_SEND, 79, true},
};

struct NamedKey {
  const char* name;  // terminfo capability name of a modified key
  uint8_t scan;
};

// Modifier 5 is Ctrl, 3 is Alt in the names ncurses gives these keys.
constexpr NamedKey kNamedKeys[] = {
    {"kHOM5", 119}, {"kEND5", 117}, {"kPRV5", 132}, {"kNXT5", 118}, {"kLFT5", 115},
    {"kRIT5", 116}, {"kUP5", 141},  {"kDN5", 145},  {"kIC5", 146},  {"kDC5", 147},
    {"kHOM3", 151}, {"kEND3", 159}, {"kPRV3", 153}, {"kNXT3", 161}, {"kLFT3", 155},
    {"kRIT3", 157}, {"kUP3", 152},  {"kDN3", 160},  {"kIC3", 162},  {"kDC3", 163},
};

// Scan codes of Alt with a letter, a to z.
constexpr uint8_t kAltLetter[26] = {30, 48, 46, 32, 18, 33, 34, 35, 23, 36, 37, 38, 50,
                                    49, 24, 25, 16, 19, 31, 20, 22, 47, 17, 45, 21, 44};

// The scan code of a function key F1..F60 in the xterm layout; 0 when none.
uint8_t KeyF(int n) {
  if (n >= 1 && n <= 10) return static_cast<uint8_t>(58 + n);   // F1..F10
  if (n == 11 || n == 12) return static_cast<uint8_t>(122 + n);  // F11, F12
  if (n >= 13 && n <= 22) return static_cast<uint8_t>(71 + n);  // Shift-F1..F10: 84..93
  if (n >= 25 && n <= 34) return static_cast<uint8_t>(69 + n);  // Ctrl-F1..F10: 94..103
  if (n >= 49 && n <= 58) return static_cast<uint8_t>(55 + n);  // Alt-F1..F10: 104..113
  return 0;
}

void Extended(std::deque<uint8_t>& out, uint8_t scan) {
  out.push_back(0);
  out.push_back(scan);
}

// The scan code of Esc + this input as an Alt chord; 0 when it is none.
uint8_t AltChord(const TermInput& in) {
  if (in.is_key_code) {
    if (in.value >= KEY_F(1) && in.value <= KEY_F(10))
      return static_cast<uint8_t>(103 + in.value - KEY_F(0));  // Alt-F1..F10
    return 0;
  }
  int c = in.value;
  if (c >= 'a' && c <= 'z') return kAltLetter[c - 'a'];
  if (c >= 'A' && c <= 'Z') return kAltLetter[c - 'A'];
  if (c >= '1' && c <= '9') return static_cast<uint8_t>(119 + c - '0');  // 120..128
  if (c == '0') return 129;
  return 0;
}

void DecodeKeyCode(const TermInput& in, std::deque<uint8_t>& out) {
  for (const CodeKey& k : kFixedKeys) {
    if (k.code != in.value) continue;
    if (k.extended) {
      Extended(out, k.byte);
    } else {
      out.push_back(k.byte);
    }
    return;
  }
  if (in.value >= KEY_F(1) && in.value <= KEY_F(60)) {
    if (uint8_t scan = KeyF(in.value - KEY_F(0))) Extended(out, scan);
    return;
  }
  for (const NamedKey& k : kNamedKeys) {
    if (in.name == k.name) {
      Extended(out, k.scan);
      return;
    }
  }
  // Anything else (mouse, resize, keys the PC does not have) is no key press.
}

// The scan code a PC gives for Ctrl-@, after its 0.
constexpr uint8_t kScanCtrlAt = 3;

void DecodeCharacter(int c, std::deque<uint8_t>& out) {
  if (c == 0) {
    // Ctrl-@ (Ctrl-Space): a 0 alone would take the next key for its scan code.
    Extended(out, kScanCtrlAt);
  } else if (c == 127) {
    out.push_back(8);  // the terminal's Backspace
  } else if (c == '\n') {
    out.push_back(13);  // some terminals send LF for Enter even without nl()
  } else if (c >= 0 && c < 128) {
    out.push_back(static_cast<uint8_t>(c));
  } else {
    int cell = UnicodeToCp437(c);
    if (cell < 0) {
      // The terminal backend refuses it with the bell.
    } else if (cell >= kFirstKeyCell && cell <= kLastKeyCell) {
      Extended(out, static_cast<uint8_t>(cell));
    } else {
      out.push_back(static_cast<uint8_t>(cell));
    }
  }
}

// A key that terminals send as a control sequence, with its PC scan codes
// plain, with Shift, with Ctrl and with Alt (0: the PC has no such key).
struct SequenceKey {
  uint8_t plain, shift, ctrl, alt;
};

constexpr SequenceKey kSeqHome{71, 71, 119, 151}, kSeqUp{72, 72, 141, 152},
    kSeqPgUp{73, 73, 132, 153}, kSeqLeft{75, 75, 115, 155}, kSeqRight{77, 77, 116, 157},
    kSeqEnd{79, 79, 117, 159}, kSeqDown{80, 80, 145, 160}, kSeqPgDn{81, 81, 118, 161},
    kSeqIns{82, 82, 146, 162}, kSeqDel{83, 83, 147, 163}, kSeqF11{133, 135, 137, 139},
    kSeqF12{134, 136, 138, 140};

constexpr SequenceKey FunctionKey(int n) {  // F1..F10
  return {static_cast<uint8_t>(58 + n), static_cast<uint8_t>(83 + n), static_cast<uint8_t>(93 + n),
          static_cast<uint8_t>(103 + n)};
}

// The keys of "CSI number ~" (the vt220 and xterm numbering, with rxvt's
// 7 and 8 for Home and End) and of "CSI 1 ; modifier letter".
struct SequenceName {
  int id;  // the number before "~", or the final letter
  SequenceKey key;
};
const SequenceName kTildeKeys[] = {
    {1, kSeqHome},        {2, kSeqIns},          {3, kSeqDel},         {4, kSeqEnd},
    {5, kSeqPgUp},        {6, kSeqPgDn},         {7, kSeqHome},        {8, kSeqEnd},
    {11, FunctionKey(1)}, {12, FunctionKey(2)},  {13, FunctionKey(3)}, {14, FunctionKey(4)},
    {15, FunctionKey(5)}, {17, FunctionKey(6)},  {18, FunctionKey(7)}, {19, FunctionKey(8)},
    {20, FunctionKey(9)}, {21, FunctionKey(10)}, {23, kSeqF11},        {24, kSeqF12},
};
const SequenceName kLetterKeys[] = {
    {'A', kSeqUp},         {'B', kSeqDown},       {'C', kSeqRight},      {'D', kSeqLeft},
    {'H', kSeqHome},       {'F', kSeqEnd},        {'P', FunctionKey(1)}, {'Q', FunctionKey(2)},
    {'R', FunctionKey(3)}, {'S', FunctionKey(4)},
};

template <std::size_t N>
bool FindSequenceKey(const SequenceName (&table)[N], int id, SequenceKey* key) {
  for (const SequenceName& k : table) {
    if (k.id != id) continue;
    *key = k.key;
    return true;
  }
  return false;
}

// The keypad in application mode sends "Esc O" with these finals: Enter and
// the characters on its keys.
struct KeypadKey {
  int final;
  uint8_t byte;
};
constexpr KeypadKey kKeypadKeys[] = {
    {'M', 13},  {'X', '='}, {'j', '*'}, {'k', '+'}, {'l', ','}, {'m', '-'}, {'n', '.'},
    {'o', '/'}, {'p', '0'}, {'q', '1'}, {'r', '2'}, {'s', '3'}, {'t', '4'}, {'u', '5'},
    {'v', '6'}, {'w', '7'}, {'x', '8'}, {'y', '9'},
};

enum class Introducer { kCsi, kSs3 };  // "Esc [" or "Esc O"

// A control sequence "Esc [ parameters final" or "Esc O final" that the
// terminal description did not name (Ctrl-F10 where the description stops at
// F12, F2 as "Esc O Q" under TERM=linux, say). It is one key press or none,
// never an Esc followed by the characters of the sequence, which would quit
// a form or end up in the text. Returns the index of the sequence's last
// input, at the end of the burst when it is cut off.
std::size_t DecodeSequence(const std::vector<TermInput>& burst, std::size_t at,
                           Introducer introducer, std::deque<uint8_t>& out) {
  std::vector<int> params{0};
  bool foreign = false;  // parameter or intermediate bytes of no PC key
  std::size_t i = at;
  for (; i < burst.size(); ++i) {
    const TermInput& in = burst[i];
    if (in.is_key_code) return i - 1;  // cut short; the key is a key of its own
    int c = in.value;
    if (c >= '0' && c <= '9') {
      params.back() = std::min(params.back() * 10 + (c - '0'), 10000);
    } else if (c == ';') {
      params.push_back(0);
    } else if (c >= 0x20 && c <= 0x3F) {
      foreign = true;
    } else {
      break;
    }
  }
  if (i >= burst.size()) return burst.size() - 1;
  int final = burst[i].value;
  if (final < 0x40 || final > 0x7E) return i - 1;  // no sequence; the input is a key
  if (foreign) return i;
  if (introducer == Introducer::kSs3 && params.size() == 1 && params[0] == 0) {
    for (const KeypadKey& k : kKeypadKeys) {
      if (k.final != final) continue;
      out.push_back(k.byte);
      return i;
    }
  }
  SequenceKey key;
  bool known = final == '~' ? introducer == Introducer::kCsi &&
                                  FindSequenceKey(kTildeKeys, params[0], &key)
                            : FindSequenceKey(kLetterKeys, final, &key);
  if (!known) return i;
  // "Esc [ 1 ; 5 P" and, from older terminals, "Esc O 5 P" are Ctrl-F1.
  int modifier = params.size() >= 2                              ? params[1]
                 : introducer == Introducer::kSs3 && params[0] > 1 ? params[0]
                                                                   : 1;
  uint8_t scan = modifier <= 1   ? key.plain
                 : modifier == 2 ? key.shift
                 : modifier == 3 ? key.alt
                 : modifier == 5 ? key.ctrl
                                 : 0;
  if (scan != 0) Extended(out, scan);
  return i;
}

// Whether burst[i] is the character c.
bool IsChar(const std::vector<TermInput>& burst, std::size_t i, int c) {
  return i < burst.size() && !burst[i].is_key_code && burst[i].value == c;
}

}  // namespace

void DecodeKeys(const std::vector<TermInput>& burst, std::deque<uint8_t>& out) {
  for (std::size_t i = 0; i < burst.size(); ++i) {
    const TermInput& in = burst[i];
    if (!in.is_key_code && in.value == 27) {
      if (IsChar(burst, i + 1, '[')) {
        i = DecodeSequence(burst, i + 2, Introducer::kCsi, out);
        continue;
      }
      // "Esc O" with nothing after it in the burst is the Alt-O chord.
      if (IsChar(burst, i + 1, 'O') && i + 2 < burst.size() && !burst[i + 2].is_key_code) {
        i = DecodeSequence(burst, i + 2, Introducer::kSs3, out);
        continue;
      }
      if (i + 1 < burst.size()) {
        if (uint8_t scan = AltChord(burst[i + 1])) {
          Extended(out, scan);
          ++i;
          continue;
        }
      }
      out.push_back(27);
      continue;
    }
    if (in.is_key_code) {
      DecodeKeyCode(in, out);
    } else {
      DecodeCharacter(in.value, out);
    }
  }
}

bool IsUntypableCharacter(const TermInput& in) {
  return !in.is_key_code && in.value >= 128 && UnicodeToCp437(in.value) < 0;
}

int UnicodeToCp437(int ch) { return ch < 0 ? -1 : charset::UnicodeToCp437(static_cast<char32_t>(ch)); }

int Cp437ToUnicode(uint8_t ch) { return static_cast<int>(charset::Cp437ToUnicode(ch)); }
