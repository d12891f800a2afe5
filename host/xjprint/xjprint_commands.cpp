// The command callbacks that the model's GPD declares for a job, as the universal driver sends them
// to a rendering plug-in: the six job steps (CmdStartJob ... CmdEndJob) where the GPD has them, and
// in each section of the job (JOB_SETUP ... JOB_FINISH) the commands with an *Order there, lowest
// sequence number first: printer commands of the GPD's top level, and the CmdSelect of the option
// that the job's settings choose for each feature (orientation and paper size by the job's
// DEVMODE, every other feature its default option). Besides, how the page's image goes to the
// plug-in: in bands when the chosen colour mode has planes or a band callback, else in raster
// lines with the cursor moves the GPD declares.
#include <algorithm>
#include <map>
#include <optional>

#include "host/common/gpd_entries.h"
#include "host/xjprint/xjprint.h"

namespace xjprint {
namespace {

using Entry = xjhost::GpdEntry;
using xjhost::Find;
using xjhost::Items;
using xjhost::ToNumber;

constexpr const char* kSectionNames[] = {"JOB_SETUP",   "DOC_SETUP",  "PAGE_SETUP",
                                         "PAGE_FINISH", "DOC_FINISH", "JOB_FINISH"};
constexpr const char* kJobStepCommands[] = {"CmdStartJob", "CmdStartDoc", "CmdStartPage",
                                            "CmdEndPage",  "CmdEndDoc",   "CmdEndJob"};
constexpr const char* kCursorMoveCommands[] = {"CmdYMoveRelDown", "CmdXMoveAbsolute"};

// Reads the commands of one job out of the GPD's entries.
class CommandReader {
 public:
  CommandReader(const JobSettings& settings, JobCommands& out) : settings_(settings), out_(out) {}

  bool Read(const std::vector<Entry>& gpd, std::string& error) {
    masterUnit_ = xjhost::MasterUnitOf(gpd, settings_.resolution);
    for (const Entry& entry : gpd) {
      if (entry.keyword == "Command" && !Take(entry, entry.value, error)) return false;
      if (entry.keyword == "Feature" && !TakeFeature(entry, error)) return false;
    }
    if (settings_.features != nullptr) {
      for (const auto& [feature, option] : *settings_.features) {
        if (Find(gpd, "Feature", feature) == nullptr)
          return Fail(error, feature, "no such feature in the GPD");
      }
    }
    for (auto& section : out_.sections) {
      std::stable_sort(
          section.begin(), section.end(),
          [](const CommandCall& a, const CommandCall& b) { return a.order < b.order; });
    }
    return true;
  }

 private:
  // A command: a job step, a command of a section, or a cursor move of the raster lines (kept
  // without its *Params: the move's distance is its one parameter); other commands (paper moves,
  // other cursor moves) are not the job's.
  bool Take(const Entry& command, const std::string& name, std::string& error) {
    const Entry* id = Find(command.children, "CallbackID");
    if (id == nullptr) return true;  // a command the universal driver sends itself
    CommandCall call;
    call.name = name;
    LONG number = 0;
    if (!ToNumber(id->value, number)) return Fail(error, name, "*CallbackID is no number");
    call.id = static_cast<DWORD>(number);
    for (size_t i = 0; i < std::size(kCursorMoveCommands); ++i) {
      if (name == kCursorMoveCommands[i]) {
        out_.moves[i] = call;
        return true;
      }
    }
    std::optional<CommandCall>* step = nullptr;
    for (size_t i = 0; i < std::size(kJobStepCommands); ++i) {
      if (name == kJobStepCommands[i]) step = &out_.steps[i];
    }
    std::vector<CommandCall>* section = nullptr;
    const Entry* order = Find(command.children, "Order");
    if (step == nullptr && order != nullptr && !SectionOf(*order, name, call, section, error))
      return false;
    if (step == nullptr && section == nullptr) return true;
    if (!TakeParams(command, call, error)) return false;
    if (step != nullptr) {
      *step = call;
    } else {
      section->push_back(call);
    }
    return true;
  }

  // The section and sequence number of an *Order such as "DOC_SETUP.10".
  bool SectionOf(const Entry& order, const std::string& name, CommandCall& call,
                 std::vector<CommandCall>*& section, std::string& error) {
    const size_t dot = order.value.find('.');
    const std::string sectionName = order.value.substr(0, dot);
    for (size_t i = 0; i < std::size(kSectionNames); ++i) {
      if (sectionName == kSectionNames[i]) section = &out_.sections[i];
    }
    if (section == nullptr) return Fail(error, name, "unknown section of *Order: " + order.value);
    if (dot == std::string::npos || !ToNumber(order.value.substr(dot + 1), call.order))
      return Fail(error, name, "*Order needs a sequence number: " + order.value);
    return true;
  }

  // The values of the command's *Params, by the universal driver's standard variables.
  bool TakeParams(const Entry& command, CommandCall& call, std::string& error) {
    const Entry* params = Find(command.children, "Params");
    if (params == nullptr) return true;
    const auto dots = [this](SHORT tenthMm) {
      return static_cast<DWORD>(MulDiv(tenthMm, masterUnit_, 254));
    };
    const std::map<std::string, DWORD> variables = {
        {"NumOfCopies", static_cast<DWORD>(settings_.copies)},
        {"PhysPaperLength", dots(settings_.paperLength)},
        {"PhysPaperWidth", dots(settings_.paperWidth)},
        {"CursorOriginX", 0},
        {"CursorOriginY", 0},
    };
    for (const std::string& name : Items(params->value)) {
      const auto found = variables.find(name);
      if (found == variables.end())
        return Fail(error, call.name, "no value for the variable " + name + " of *Params");
      call.params.push_back(found->second);
    }
    return true;
  }

  // The option the job's settings choose: the page's orientation, its paper size, the option the
  // job names, else the feature's default. Null, with the error, for an option the job names that
  // the feature does not have.
  const Entry* ChosenOption(const Entry& feature, std::string& error) const {
    const std::vector<Entry>& options = feature.children;
    if (feature.value == "Orientation") {
      for (const Entry& option : options) {
        const bool landscape = option.value.rfind("LANDSCAPE", 0) == 0;
        if (option.keyword == "Option" &&
            landscape == (settings_.orientation == DMORIENT_LANDSCAPE))
          return &option;
      }
    }
    if (feature.value == "PaperSize") {
      if (const Entry* size = PaperOption(options)) return size;
    }
    if (settings_.features != nullptr) {
      const auto named = settings_.features->find(feature.value);
      if (named != settings_.features->end()) {
        const Entry* option = Find(options, "Option", named->second);
        if (option == nullptr) Fail(error, feature.value, "no option " + named->second);
        return option;
      }
    }
    const Entry* fallback = Find(options, "DefaultOption");
    return fallback != nullptr ? Find(options, "Option", fallback->value) : nullptr;
  }

  // A size of its own is the custom size; a form takes the option of its dimensions.
  const Entry* PaperOption(const std::vector<Entry>& options) const {
    if (settings_.paperSize != DMPAPER_USER) {
      for (const Entry& option : options) {
        LONG width = 0, length = 0;
        if (option.keyword == "Option" && xjhost::PageDimensionsOf(option, width, length) &&
            width == MulDiv(settings_.paperWidth, masterUnit_, 254) &&
            length == MulDiv(settings_.paperLength, masterUnit_, 254)) {
          return &option;
        }
      }
    }
    return Find(options, "Option", "CUSTOMSIZE");
  }

  bool TakeFeature(const Entry& feature, std::string& error) {
    const Entry* option = ChosenOption(feature, error);
    if (option == nullptr) return error.empty();
    if (feature.value == "ColorMode" && !TakeColorMode(*option, error)) return false;
    const Entry* select = Find(option->children, "Command", "CmdSelect");
    return select == nullptr ||
           Take(*select, feature.value + "." + option->value + ".CmdSelect", error);
  }

  // A colour mode with planes or a band callback has the page in bands.
  bool TakeColorMode(const Entry& option, std::string& error) {
    const Entry* callback = Find(option.children, "IPCallbackID");
    LONG number = 0;
    if (callback != nullptr && !ToNumber(callback->value, number))
      return Fail(error, "ColorMode." + option.value, "*IPCallbackID is no number");
    if (callback != nullptr || Find(option.children, "DevNumOfPlanes") != nullptr)
      out_.bandCallback = static_cast<DWORD>(number);
    return true;
  }

  static bool Fail(std::string& error, const std::string& name, const std::string& problem) {
    error = name + ": " + problem;
    return false;
  }

  const JobSettings& settings_;
  JobCommands& out_;
  LONG masterUnit_ = 300;
};

}  // namespace

bool ReadJobCommands(const std::vector<Entry>& gpd, const JobSettings& settings,
                     JobCommands& commands, std::string& error) {
  commands = JobCommands{};
  error.clear();
  // A GPD without entries names no job step, so the plug-in would never start the job.
  if (gpd.empty()) {
    error = "the file has no entries";
    return false;
  }
  CommandReader reader(settings, commands);
  return reader.Read(gpd, error);
}

}  // namespace xjprint
