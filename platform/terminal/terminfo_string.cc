/*
 * Expands a terminfo parameter string into plain bytes by running it as a small stack program. Run
 * copies ordinary text and hands the character after a % to Op, which acts on it or passes it to
 * Binary, Format, Variable, Constant or Skip. They share one read position, so a handler that
 * takes more characters also moves Run forward. Conditions are not parsed beforehand: %t and %e
 * jump by scanning ahead. ExpandCapability builds a new Expansion for each call, so the stack and
 * variables start empty or zero.
 */
#include "platform/terminal/terminfo_string.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <vector>

namespace mojikit {
namespace {

constexpr size_t kParameters = 9;
constexpr size_t kVariables = 26;

// The running state of one expansion: parameters, the stack and the variables.
class Expansion {
 public:
  Expansion(std::string_view text, int first, int second) : text_(text) {
    parameters_[0] = first;
    parameters_[1] = second;
  }

  std::string Run() {
    while (at_ < text_.size()) {
      const char c = text_[at_++];
      // A % that is the last character has no operator after it and goes out as it stands.
      if (c != '%' || at_ == text_.size()) {
        out_ += c;
        continue;
      }
      Op(text_[at_++]);
    }
    return out_;
  }

 private:
  int Pop() {
    // An empty stack gives 0, so a string that pops more than it pushed still expands.
    if (stack_.empty()) return 0;
    const int top = stack_.back();
    stack_.pop_back();
    return top;
  }
  void Push(int value) { stack_.push_back(value); }
  char Next() { return at_ < text_.size() ? text_[at_++] : '\0'; }

  void Op(char op) {
    switch (op) {
      case '%':
        out_ += '%';
        return;
      case 'c': {
        const int c = Pop();
        out_ += static_cast<char>(c == 0 ? 0x80 : c);  // as the library sends a NUL
        return;
      }
      case 'p': {
        const char n = Next();
        // %p1 reads index 0. Only the first two parameters are ever set, so %p3 to %p9 push 0.
        Push(n >= '1' && n <= '9' ? parameters_[static_cast<size_t>(n - '1')] : 0);
        return;
      }
      case 'P':
      case 'g':
        Variable(op == 'P', Next());
        return;
      case '\'':
        Push(static_cast<unsigned char>(Next()));
        Next();  // the closing quote
        return;
      case '{':
        Constant();
        return;
      case 'l':
        Pop();
        Push(0);  // the length of a string: none are taken
        return;
      case 'i':
        // With 4 and 9 passed in, a %p1 after %i pushes 5 and %p2 pushes 10; a value pushed
        // earlier does not change.
        ++parameters_[0];
        ++parameters_[1];
        return;
      case '?':
      case ';':
        return;
      case 't':
        if (Pop() == 0) Skip(true);
        return;
      case 'e':
        Skip(false);  // reached at the end of a part that was taken
        return;
      case '!':
        Push(!Pop());
        return;
      case '~':
        Push(~Pop());
        return;
      default:
        break;
    }
    // Binary leaves the stack alone when it does not know the operator, so Format can still pop
    // its number.
    if (Binary(op)) return;
    Format(op);
  }

  bool Binary(char op) {
    static constexpr std::string_view kBinary = "+-*/m&|^=<>AO";
    if (kBinary.find(op) == std::string_view::npos) return false;
    // The right operand was pushed last and comes off first: %p1%{3}%- gives the first parameter
    // minus 3.
    const int b = Pop();
    const int a = Pop();
    switch (op) {
      case '+':
        Push(a + b);
        break;
      case '-':
        Push(a - b);
        break;
      case '*':
        Push(a * b);
        break;
      case '/':
        Push(b != 0 ? a / b : 0);
        break;
      case 'm':
        Push(b != 0 ? a % b : 0);
        break;
      case '&':
        Push(a & b);
        break;
      case '|':
        Push(a | b);
        break;
      case '^':
        Push(a ^ b);
        break;
      case '=':
        Push(a == b);
        break;
      case '<':
        Push(a < b);
        break;
      case '>':
        Push(a > b);
        break;
      case 'A':
        Push(a && b);
        break;
      default:
        Push(a || b);
        break;
    }
    return true;
  }

  void Variable(bool set, char name) {
    int* slot = nullptr;
    if (name >= 'a' && name <= 'z') slot = &dynamic_[static_cast<size_t>(name - 'a')];
    if (name >= 'A' && name <= 'Z') slot = &static_[static_cast<size_t>(name - 'A')];
    if (set) {
      const int value = Pop();
      if (slot != nullptr) *slot = value;
    } else {
      Push(slot != nullptr ? *slot : 0);
    }
  }

  void Constant() {
    int value = 0;
    while (at_ < text_.size() && text_[at_] >= '0' && text_[at_] <= '9') {
      value = value * 10 + (text_[at_++] - '0');
    }
    if (at_ < text_.size() && text_[at_] == '}') ++at_;
    Push(value);
  }

  // %[[:]flags][width[.precision]][doxX]: the number printed as printf would.
  void Format(char first) {
    std::string format = "%";
    char c = first;
    // The colon allows - and + as flags, because without it Binary has already taken them as
    // arithmetic.
    if (c == ':') c = Next();
    while (c == '-' || c == '+' || c == '#' || c == ' ') {
      format += c;
      c = Next();
    }
    while ((c >= '0' && c <= '9') || c == '.') {
      format += c;
      c = Next();
    }
    if (c != 'd' && c != 'o' && c != 'x' && c != 'X') return;  // not one of ours: dropped
    format += c;
    if (format.size() > 16) return;
    std::array<char, 64> buffer{};
    const int n = std::snprintf(buffer.data(), buffer.size(), format.c_str(), Pop());
    // snprintf returns the length it wanted: for %99d that is 99, while the buffer holds 63
    // characters and the NUL.
    if (n > 0) out_.append(buffer.data(), std::min<size_t>(static_cast<size_t>(n), 63));
  }

  // Past the part not taken: after a failed %t up to its %e (then the else
  // part runs) or %;, else, at the end of a taken part, up to the %;.
  void Skip(bool toElse) {
    int depth = 0;
    while (at_ + 1 < text_.size()) {
      if (text_[at_] != '%') {
        ++at_;
        continue;
      }
      const char op = text_[at_ + 1];
      // Both characters are passed at once, so the second % of a %% does not start an operator.
      at_ += 2;
      if (op == '?') {
        // An inner %? must meet its own %; first, so its %e and %; do not end the outer skip.
        ++depth;
      } else if (op == ';') {
        if (depth == 0) return;
        --depth;
      } else if (op == 'e' && depth == 0 && toElse) {
        return;
      }
    }
    at_ = text_.size();
  }

  std::string_view text_;
  size_t at_ = 0;
  std::string out_;
  std::array<int, kParameters> parameters_{};
  std::array<int, kVariables> dynamic_{};
  std::array<int, kVariables> static_{};
  std::vector<int> stack_;
};

}  // namespace

std::string ExpandCapability(std::string_view capability, int first, int second) {
  return Expansion(capability, first, second).Run();
}

}  // namespace mojikit
