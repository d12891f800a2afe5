// The JSON form of a user script, as hosts read it from a file:
//   {"dpi": 96, "steps": [{"click": 6075}, {"type": 6112, "text": "12,5"}, {"in": 5116}, ...]}
#include <cstdint>
#include <limits>
#include <nlohmann/json.hpp>
#include <set>

#include "internal/unicode.h"
#include "platform/sim_files.h"
#include "platform/sim_json.h"
#include "platform/sim_ui.h"
#include "ui_sim/ui_sim_internal.h"

namespace {

using nlohmann::json;
using xjsim::ui::Step;

// A script of a few hundred steps takes some kilobytes; a file a thousand times larger is no
// script a user wrote.
constexpr size_t kMostScriptBytes = size_t{4} << 20;

// A script's whole numbers are ints; a larger one would be taken as another number.
constexpr std::int64_t kLowest = std::numeric_limits<int>::min();
// These bounds are used both by OutsideInt and by the wording of RangeProblem's message.
constexpr std::int64_t kHighest = std::numeric_limits<int>::max();

// The JSON library's document builder, which also notes the message of a text that is no JSON,
// with its line and column.
class ScriptDocumentParser : public nlohmann::detail::json_sax_dom_parser<json> {
 public:
  // The base class fills `document`. Passing false turns off exceptions, so failures reach
  // parse_error instead. The text is held only as a view and must outlive the parser.
  ScriptDocumentParser(json& document, std::string_view text)
      : json_sax_dom_parser(document, false), text_(text) {}

  // The library calls this when parsing fails, and returning false stops the parse. A parse_error
  // is a syntax error whose message already carries its place. For any other exception kind, the
  // place is computed from the offset.
  bool parse_error(std::size_t offset, const std::string&,
                   const nlohmann::detail::exception& failure) {
    const bool syntax = dynamic_cast<const json::parse_error*>(&failure) != nullptr;
    error = xjsim::NotValidJsonText(text_, offset, failure.what(), syntax);
    return false;
  }

  // Stays empty unless parse_error has run.
  std::string error;

 private:
  std::string_view text_;
};

// Decides whether a whole number falls outside int. The library stores non-negative integers as
// unsigned, so those are checked only against the upper bound, while signed values are checked
// against both bounds. Floats and non-numbers never count as outside, e.g. 4294967392 is unsigned
// and above 2147483647.
bool OutsideInt(const json& value) {
  if (value.is_number_unsigned()) return value.get<std::uint64_t>() > kHighest;
  if (!value.is_number_integer()) return false;
  const std::int64_t number = value.get<std::int64_t>();
  return number < kLowest || number > kHighest;
}

// "" or the problem of the first whole number in `value` (the value of `key`, or held in it)
// that is no int: '"dpi" 4294967392 is out of range (-2147483648 to 2147483647)'.
std::string RangeProblem(const std::string& key, const json& value) {
  // The search is depth-first, and the first problem found is returned. Object members are
  // reported under their own key; array items are reported under the key of the array that holds
  // them.
  if (OutsideInt(value))
    return "\"" + key + "\" " + value.dump() + " is out of range (" + std::to_string(kLowest) +
           " to " + std::to_string(kHighest) + ")";
  if (value.is_object()) {
    for (const auto& [inner, item] : value.items()) {
      if (std::string problem = RangeProblem(inner, item); !problem.empty()) return problem;
    }
  }
  if (value.is_array()) {
    for (const json& item : value) {
      if (std::string problem = RangeProblem(key, item); !problem.empty()) return problem;
    }
  }
  return "";
}

// Reads one step; "" or the error without its "step N: ".
class StepReader {
 public:
  // Keeps a reference to the item, so the reader must not outlive the parsed document.
  explicit StepReader(const json& item) : item_(item) {}

  // Checks run in a fixed order: the step must be an object, every key must be known and every
  // whole number must fit an int, and only then is the action read. So a range problem is reported
  // before any action problem. On non-In steps, "in" additionally names the dialog the action
  // targets.
  std::string Read(Step& step) {
    if (!item_.is_object()) return "a step is an object";
    for (const auto& [key, value] : item_.items()) {
      // Any unknown key fails the step, so a misspelt key is reported rather than silently
      // ignored.
      if (kKnownKeys.count(key) == 0) return "unknown key \"" + key + "\"";
      if (std::string problem = RangeProblem(key, value); !problem.empty()) return problem;
    }
    std::string error = Action(step);
    if (!error.empty()) return error;
    if (item_.contains("in") && step.kind != Step::Kind::In) {
      if (!Number("in", step.dialog)) return "\"in\" needs a dialog template number";
    }
    return "";
  }

 private:
  // Returns false when the key is missing or its value is not a whole number. get<int> cannot
  // overflow here because RangeProblem has already run.
  bool Number(const char* key, int& out) const {
    const auto found = item_.find(key);
    if (found == item_.end() || !found->is_number_integer()) return false;
    out = found->get<int>();
    return true;
  }

  bool Text(const char* key, std::u16string& out) const {
    const auto found = item_.find(key);
    if (found == item_.end() || !found->is_string()) return false;
    out = xj::Utf8ToUtf16(found->get<std::string>());
    return true;
  }

  // A missing flag is accepted and leaves `out` unchanged. Only a present, non-boolean value
  // fails.
  bool Flag(const char* key, bool& out) const {
    const auto found = item_.find(key);
    if (found == item_.end()) return true;
    if (!found->is_boolean()) return false;
    out = found->get<bool>();
    return true;
  }

  // The first action key present, in this fixed order, decides the step's kind. Other action keys
  // are allowed by kKnownKeys but ignored, so {"click": 5, "focus": 6} is a click on 5. "in" is
  // checked last, so a step holding only "in" becomes an In step.
  std::string Action(Step& step) {
    int number = 0;
    if (item_.contains("click")) return Control("click", Step::Kind::Click, step);
    if (item_.contains("focus")) return Control("focus", Step::Kind::Focus, step);
    if (item_.contains("check")) {
      const auto state = item_.find("state");
      if (state == item_.end() || !state->is_boolean())
        return "\"check\" needs \"state\": true or false";
      step.state = state->get<bool>();
      return Control("check", Step::Kind::Check, step);
    }
    if (item_.contains("type")) {
      if (!Text("text", step.text)) return "\"type\" needs a \"text\"";
      if (!Flag("paste", step.paste)) return "\"paste\" is true or false";
      return Control("type", Step::Kind::Type, step);
    }
    if (item_.contains("pick")) {
      // "text" takes precedence; "index" is used only when there is no string "text".
      step.byText = Text("text", step.text);
      if (!step.byText && !Number("index", step.index))
        return "\"pick\" needs a \"text\" or an \"index\"";
      return Control("pick", Step::Kind::Pick, step);
    }
    if (item_.contains("dblclick")) {
      if (!Number("index", step.index)) return "\"dblclick\" needs an \"index\"";
      return Control("dblclick", Step::Kind::DoubleClick, step);
    }
    if (item_.contains("select")) return Select(step);
    if (item_.contains("notify")) return NotifyStep(step);
    if (item_.contains("key")) return KeyStep(step);
    if (item_.contains("wheel")) return WheelStep(step);
    if (item_.contains("mouse")) return MouseStep(step);
    if (item_.contains("activate")) {
      step.kind = Step::Kind::Activate;
      return Flag("activate", step.state) ? "" : "\"activate\" is true or false";
    }
    if (item_.contains("answer")) return AnswerStep(step);
    if (item_.contains("color")) return ColorStep(step);
    if (item_.contains("file")) return PathStep("file", Step::Kind::File, step);
    if (item_.contains("folder")) return PathStep("folder", Step::Kind::Folder, step);
    if (item_.contains("shell")) return ShellStep(step);
    if (item_.contains("port")) return PathStep("port", Step::Kind::Port, step);
    if (item_.contains("expect")) return ExpectStep(step);
    if (item_.contains("wait")) {
      // A negative wait is rejected, which leaves 0 to int max milliseconds.
      if (!Number("wait", number) || number < 0) return "\"wait\" needs milliseconds";
      step.kind = Step::Kind::Wait;
      step.ms = static_cast<DWORD>(number);
      return "";
    }
    if (item_.contains("page")) return PageStep(step);
    if (item_.contains("button")) return ButtonStep(step);
    // Only a literal true is accepted. It becomes a click on kRestoreDefaultsId.
    if (item_.contains("revert")) {
      if (item_.at("revert") != true) return "\"revert\" is true";
      step.kind = Step::Kind::Click;
      step.id = xjsim::ui::kRestoreDefaultsId;
      return "";
    }
    if (item_.contains("in")) {
      step.kind = Step::Kind::In;
      return Number("in", step.dialog) ? "" : "\"in\" needs a dialog template number";
    }
    return "no action";
  }

  // [x, y] under `key`.
  bool Point(const char* key, POINT& out) const {
    // The value must be an array of exactly two whole numbers. Their range has already been
    // checked by RangeProblem.
    const auto found = item_.find(key);
    if (found == item_.end() || !found->is_array() || found->size() != 2 ||
        !found->at(0).is_number_integer() || !found->at(1).is_number_integer())
      return false;
    out = {found->at(0).get<LONG>(), found->at(1).get<LONG>()};
    return true;
  }

  // "on": the control whose client area "at" or "mouse" is in; without it, the dialog's.
  std::string Area(Step& step) const {
    // "on" is optional, but when present it must be a whole number.
    if (item_.contains("on") && !Number("on", step.id)) return "\"on\" needs a control id";
    return "";
  }

  std::string WheelStep(Step& step) {
    step.kind = Step::Kind::Wheel;
    if (!Number("wheel", step.delta)) return "\"wheel\" needs a delta (120 a notch)";
    if (item_.contains("at") && !Point("at", step.at)) return "\"at\" is [x, y]";
    return Area(step);
  }

  std::string MouseStep(Step& step) {
    step.kind = Step::Kind::Mouse;
    if (!Point("mouse", step.at)) return "\"mouse\" is [x, y]";
    return Area(step);
  }

  std::string Control(const char* key, Step::Kind kind, Step& step) {
    step.kind = kind;
    // The kind is set before the id is checked. On error the partly filled step is dropped by
    // ParseScriptJson, which stops at the first error.
    return Number(key, step.id) ? "" : "\"" + std::string(key) + "\" needs a control id";
  }

  std::string Select(Step& step) {
    const auto indexes = item_.find("indexes");
    // Every entry must be a whole number. An empty list is accepted.
    if (indexes == item_.end() || !indexes->is_array()) return "\"select\" needs \"indexes\"";
    for (const json& index : *indexes) {
      if (!index.is_number_integer()) return "\"indexes\" are numbers";
      step.indexes.push_back(index.get<int>());
    }
    return Control("select", Step::Kind::Select, step);
  }

  std::string NotifyStep(Step& step) {
    const auto code = item_.find("code");
    if (code == item_.end() || !code->is_string()) return "\"notify\" needs a \"code\"";
    // Only names from NotificationCode's control tables are accepted, such as "BN_CLICKED"; sheet
    // codes are not.
    const std::optional<WORD> value = xj::ui::NotificationCode(code->get<std::string>());
    if (!value) return "unknown notification " + code->dump();
    step.code = *value;
    return Control("notify", Step::Kind::Notify, step);
  }

  std::string KeyStep(Step& step) {
    static const std::pair<const char*, xjsim::ui::StepKey> kKeys[] = {
        {"Tab", xjsim::ui::StepKey::Tab},
        {"Shift+Tab", xjsim::ui::StepKey::ShiftTab},
        {"Enter", xjsim::ui::StepKey::Enter},
        {"Esc", xjsim::ui::StepKey::Esc},
        {"F1", xjsim::ui::StepKey::F1}};
    // Names must match exactly, case included. A non-string value falls through to the error.
    const json& key = item_.at("key");
    for (const auto& [name, value] : kKeys) {
      if (key.is_string() && key.get<std::string>() == name) {
        step.kind = Step::Kind::Key;
        step.key = value;
        return "";
      }
    }
    return "unknown key " + key.dump() + " (Tab, Shift+Tab, Enter, Esc, F1)";
  }

  std::string PageStep(Step& step) {
    const json& page = item_.at("page");
    step.kind = Step::Kind::Page;
    if (page.is_string()) {
      step.text = xj::Utf8ToUtf16(page.get<std::string>());
      step.byText = true;
      return "";
    }
    // Page numbers start at 1 in scripts and are stored 0-based, so "page": 2 gives index 1. A
    // string is instead matched as a page title.
    if (page.is_number_integer() && page.get<int>() >= 1) {
      step.index = page.get<int>() - 1;
      return "";
    }
    return "\"page\" needs a title or a number from 1";
  }

  std::string ButtonStep(Step& step) {
    static const std::pair<const char*, xjsim::ui::SheetButton> kButtons[] = {
        {"OK", xjsim::ui::SheetButton::Ok},
        {"Cancel", xjsim::ui::SheetButton::Cancel},
        {"Apply", xjsim::ui::SheetButton::Apply},
        {"Help", xjsim::ui::SheetButton::Help}};
    const json& button = item_.at("button");
    for (const auto& [name, value] : kButtons) {
      if (button.is_string() && button.get<std::string>() == name) {
        step.kind = Step::Kind::Button;
        step.button = value;
        return "";
      }
    }
    return "unknown button " + button.dump() + " (OK, Cancel, Apply, Help)";
  }

  std::string AnswerStep(Step& step) {
    const json& answer = item_.at("answer");
    step.kind = Step::Kind::Answer;
    // A non-string or unknown name gives 0, which is treated as unknown.
    step.answer = answer.is_string() ? xj::ui::AnswerCode(answer.get<std::string>()) : 0;
    return step.answer != 0 ? "" : "unknown answer " + answer.dump();
  }

  // "#RRGGBB" is the colour picked, null a cancel.
  std::string ColorStep(Step& step) {
    const json& color = item_.at("color");
    step.kind = Step::Kind::Color;
    // null leaves step.color empty, which stands for a cancelled colour dialog.
    if (color.is_null()) return "";
    const std::optional<COLORREF> value =
        color.is_string() ? ParseColor(color.get<std::string>()) : std::nullopt;
    if (!value) return "\"color\" is \"#RRGGBB\" or null";
    step.color = value;
    return "";
  }

  // A path is the file or folder chosen (a port step: the port's name), null a cancel.
  std::string PathStep(const char* key, Step::Kind kind, Step& step) {
    const json& path = item_.at(key);
    step.kind = kind;
    // null leaves step.file empty, which stands for a cancel.
    if (path.is_null()) return "";
    const std::string what = kind == Step::Kind::Port ? "a port name" : "a path";
    if (!path.is_string()) return "\"" + std::string(key) + "\" is " + what + " or null";
    step.file = xj::Utf8ToUtf16(path.get<std::string>());
    return "";
  }

  // The shell's result: above 32 a success, else its failure code.
  std::string ShellStep(Step& step) {
    const json& result = item_.at("shell");
    step.kind = Step::Kind::Shell;
    // Accepts only whole numbers from 0 to int max. Only a value's sign and range are checked
    // here.
    if (!result.is_number_integer() || result.get<long long>() < 0 ||
        result.get<long long>() > std::numeric_limits<int>::max())
      return "\"shell\" is the shell's result, a number from 0";
    step.shellResult = result.get<int>();
    return "";
  }

  // Requires exactly "#" followed by six hex digits, in either case. The digit pairs fill red,
  // green and blue: "#1A2B3C" gives RGB(26, 43, 60).
  static std::optional<COLORREF> ParseColor(const std::string& text) {
    if (text.size() != 7 || text[0] != '#') return std::nullopt;
    BYTE parts[3] = {};
    for (size_t i = 0; i < 6; ++i) {
      const char c = text[1 + i];
      const int digit = c >= '0' && c <= '9'   ? c - '0'
                        : c >= 'A' && c <= 'F' ? c - 'A' + 10
                        : c >= 'a' && c <= 'f' ? c - 'a' + 10
                                               : -1;
      if (digit < 0) return std::nullopt;
      // i / 2 picks the colour part, and each digit shifts the part by one hex place (high digit
      // times 16 plus low digit).
      parts[i / 2] = static_cast<BYTE>(parts[i / 2] * 16 + digit);
    }
    return RGB(parts[0], parts[1], parts[2]);
  }

  std::string ExpectStep(Step& step) {
    const json& expect = item_.at("expect");
    // "id" is required and must be a whole number.
    if (!expect.is_object() || !expect.contains("id") || !expect.at("id").is_number_integer())
      return "\"expect\" needs an \"id\"";
    step.kind = Step::Kind::Expect;
    xjsim::ui::Expectation& out = step.expect;
    out.id = expect.at("id").get<int>();
    // step.id mirrors the expected control's id.
    step.id = out.id;
    for (const auto& [key, value] : expect.items()) {
      if (key == "id") continue;
      // Every other key must have its own type; any other key, or a wrong type, fails the step.
      // Fields that are not given keep Expectation's defaults.
      if ((key == "visible" || key == "enabled" || key == "checked") && value.is_boolean()) {
        (key == "visible"   ? out.visible
         : key == "enabled" ? out.enabled
                            : out.checked) = value.get<bool>();
      } else if (key == "text" && value.is_string()) {
        out.text = xj::Utf8ToUtf16(value.get<std::string>());
      } else if (key == "sel" && value.is_number_integer()) {
        out.sel = value.get<int>();
      } else {
        return "\"expect\" has a bad \"" + key + "\"";
      }
    }
    return "";
  }

  // Every key a step may hold: the actions and their arguments together.
  static inline const std::set<std::string> kKnownKeys = {
      "in",    "click",  "check",   "state",    "type",  "text",   "paste",  "pick",
      "index", "select", "indexes", "dblclick", "focus", "key",    "answer", "color",
      "wait",  "notify", "code",    "expect",   "page",  "button", "revert", "wheel",
      "at",    "on",     "mouse",   "activate", "file",  "folder", "shell",  "port"};

  const json& item_;
};

}  // namespace

// Accepts either an object with only "dpi" and "steps", or a bare array of steps. It stops at the
// first problem and returns with `error` set, prefixing step problems with "step N: ", where N is
// 1-based.
xjsim::ui::ParsedScript xjsim::ui::ParseScriptJson(std::string_view text) {
  ParsedScript parsed;
  json document;
  ScriptDocumentParser parser(document, text);
  // Returns false when parse_error has stopped the parse; the message is already in parser.error.
  if (!json::sax_parse(text, &parser)) {
    parsed.error = parser.error;
    return parsed;
  }
  // A bare array is itself the steps list. Any other non-object value fails the list check below.
  const json* steps = &document;
  if (document.is_object()) {
    for (const auto& [key, value] : document.items()) {
      if (key != "dpi" && key != "steps") {
        parsed.error = "unknown key \"" + key + "\"";
        return parsed;
      }
    }
    if (document.contains("dpi")) {
      // "dpi" must be a whole number within int range.
      if (!document.at("dpi").is_number_integer()) {
        parsed.error = "\"dpi\" is a number";
        return parsed;
      }
      parsed.error = RangeProblem("dpi", document.at("dpi"));
      if (!parsed.error.empty()) return parsed;
      parsed.dpi = document.at("dpi").get<int>();
    }
    // An object without "steps" gets the "\"steps\" is a list" error.
    steps = document.contains("steps") ? &document.at("steps") : nullptr;
  }
  if (steps == nullptr || !steps->is_array()) {
    parsed.error = "\"steps\" is a list";
    return parsed;
  }
  int number = 0;
  for (const json& item : *steps) {
    ++number;
    Step step;
    const std::string error = StepReader(item).Read(step);
    if (!error.empty()) {
      parsed.error = "step " + std::to_string(number) + ": " + error;
      return parsed;
    }
    parsed.script.steps.push_back(std::move(step));
  }
  return parsed;
}

// Reads at most kMostScriptBytes. Every error, whether from reading or from parsing, is prefixed
// with the host path.
xjsim::ui::ParsedScript xjsim::ui::ReadScriptFile(const std::string& hostPath) {
  std::string text;
  const std::string problem = ReadRegularFile(hostPath, kMostScriptBytes, text);
  if (!problem.empty()) {
    ParsedScript unread;
    unread.error = hostPath + ": cannot be read: " + problem;
    return unread;
  }
  ParsedScript parsed = ParseScriptJson(text);
  if (!parsed.error.empty()) parsed.error = hostPath + ": " + parsed.error;
  return parsed;
}
