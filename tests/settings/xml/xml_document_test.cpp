// A settings file held in memory with its tag index gives the answers of the line scan over the
// file: the same result, value, group line and trace lines for every lookup, from the top and from
// a group's line, on the fixtures, the nine per-model files and files of odd forms.
#include "settings/xml/xml_document.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <optional>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "settings/xml/settings_xml.h"
#include "settings/xml/xml_document_cache.h"
#include "xml_fixture.h"

namespace {

using xjsettest::XmlTest;
using namespace std::string_literals;

struct Lookup {
  std::u16string group;
  std::u16string block;
  std::optional<std::u16string> item;
};

// One lookup, from the top of the file or from the line of the group that the lookup before found
// (as the renderer reads the items of a group).
struct Step {
  Lookup lookup;
  bool fromGroupLine;
};

std::u16string Wide(const std::string& text) { return std::u16string(text.begin(), text.end()); }

// The lookups a reader makes of a file: every item and block by the groups and blocks it stands
// in, each followed by the next from the group's line; every fifth with a changed item, group,
// block form (bare name, limit block) or a missing name; for a file of few names every group and
// block by every name.
std::vector<Step> StepsOf(const std::string& bytes) {
  static const std::regex kTag("<(/?)([A-Za-z0-9_]+)>");
  std::vector<Lookup> natural;
  std::vector<std::string> open;
  std::set<std::string> names;
  std::istringstream lines(bytes);
  for (std::string line; std::getline(lines, line);) {
    std::vector<std::smatch> tags(std::sregex_iterator(line.begin(), line.end(), kTag),
                                  std::sregex_iterator());
    for (const std::smatch& tag : tags) names.insert(tag[2]);
    if (tags.size() == 1 && tags[0][1] == "/") {
      if (!open.empty() && open.back() == tags[0][2]) open.pop_back();
    } else if (tags.size() == 1) {
      if (open.size() == 1)
        natural.push_back({Wide(open[0]), Wide("<" + tags[0].str(2) + ">"), std::nullopt});
      open.push_back(tags[0][2]);
    } else if (tags.size() >= 2 && tags[0][1] == "" && !open.empty()) {
      const std::string name = tags[0][2];
      if (open.size() == 1)
        natural.push_back({Wide(open[0]), Wide("<" + name + ">"), std::nullopt});
      if (open.size() >= 2)
        natural.push_back({Wide(open[0]), Wide("<" + open[1] + ">"), Wide(name)});
    }
  }
  std::vector<Step> steps;
  for (size_t i = 0; i < natural.size(); ++i) {
    steps.push_back({natural[i], false});
    steps.push_back({natural[(i + 1) % natural.size()], true});
  }
  std::vector<Lookup> lookups;
  lookups.insert(lookups.end(), {{u"G", u"<B>", u"I"},
                                 {u"G", u"B", u"J"},
                                 {u"G", u"<S>", std::nullopt},
                                 {u"", u"", std::nullopt},
                                 {u"G", u"", u"I"}});
  for (size_t i = 0; i < natural.size(); i += 5) {
    const Lookup& n = natural[i];
    const std::u16string bare = n.block.substr(1, n.block.size() - 2);
    lookups.push_back({n.group, n.block, natural[(i + 7) % natural.size()].item});
    lookups.push_back({natural[(i + 13) % natural.size()].group, n.block, n.item});
    lookups.push_back({n.group, bare, n.item});
    lookups.push_back({n.group, u"<" + bare + u"_Min>", n.item});
    lookups.push_back({n.group, u"<" + bare + u"_Max>", n.item});
    lookups.push_back({n.group, n.block, u"Nope"});
    lookups.push_back({u"Nope", n.block, n.item});
  }
  if (names.size() <= 40) {
    size_t rotation = 0;
    for (const std::string& group : names) {
      for (const std::string& block : names) {
        const std::string& item = *std::next(names.begin(), ++rotation % names.size());
        lookups.push_back({Wide(group), Wide("<" + block + ">"), std::nullopt});
        lookups.push_back({Wide(group), Wide("<" + block + ">"), Wide(item)});
        lookups.push_back({Wide(group), Wide(block), Wide(item)});
      }
    }
  }
  for (const Lookup& lookup : lookups) steps.push_back({lookup, false});
  return steps;
}

// What one lookup gave: its result, the value buffer and the line of the group.
struct Answer {
  INT result;
  std::u16string value;
  std::optional<size_t> groupLine;
  bool operator==(const Answer&) const = default;
};

std::string Describe(const Lookup& lookup) {
  std::string text(lookup.group.begin(), lookup.group.end());
  text += " " + std::string(lookup.block.begin(), lookup.block.end());
  if (lookup.item) text += " " + std::string(lookup.item->begin(), lookup.item->end());
  return text;
}

constexpr XmlScanTraces kTraces{u"group end %s\r\n", u"block end %s\r\n"};

// The line scan over the file opened in text mode, with the start of every line it holds.
class ScannedFile {
 public:
  explicit ScannedFile(const std::u16string& path) : file_(_wfopen(path.c_str(), u"rt")) {
    EXPECT_NE(file_, nullptr);
    lineStarts_.push_back(0);
    for (int c = std::getc(file_); c != EOF; c = std::getc(file_)) {
      if (c == '\n') lineStarts_.push_back(std::ftell(file_));
    }
  }
  ~ScannedFile() { std::fclose(file_); }

  Answer Scan(const Lookup& lookup, size_t fromLine) {
    EXPECT_EQ(std::fseek(file_, lineStarts_.at(fromLine), SEEK_SET), 0);
    WCHAR value[kXmlValueChars] = u"old";
    LONG groupLine = -1;
    const INT result =
        ScanSettingsXml(file_, lookup.group.c_str(), lookup.block.c_str(),
                        lookup.item ? lookup.item->c_str() : nullptr, value, kTraces, &groupLine);
    std::optional<size_t> line;
    if (groupLine >= 0) {
      const auto at = std::find(lineStarts_.begin(), lineStarts_.end(), groupLine);
      EXPECT_NE(at, lineStarts_.end());
      line = static_cast<size_t>(at - lineStarts_.begin());
    }
    return {result, value, line};
  }

 private:
  FILE* file_;
  std::vector<long> lineStarts_;
};

Answer Find(const XmlDocument& document, const Lookup& lookup, size_t fromLine) {
  WCHAR value[kXmlValueChars] = u"old";
  size_t groupLine = SIZE_MAX;
  const INT result =
      FindSettingsXml(document, fromLine, lookup.group.c_str(), lookup.block.c_str(),
                      lookup.item ? lookup.item->c_str() : nullptr, value, kTraces, &groupLine);
  return {result, value, groupLine == SIZE_MAX ? std::nullopt : std::optional<size_t>(groupLine)};
}

// Files of odd forms, each line given with its line end.
struct OddFile {
  const char* name;
  std::string bytes;
};

const OddFile kOddFiles[] = {
    {"MixedLineEnds",
     "<G>\r\n<B>\n<I>1</I>\r\r\n<J>2\r3</J>\r</B>\n<S>4</S>\r\n</G>\r\n<H>\n<S>5</S>"},
    {"NulInALine", "<G>\n<B>\n<I>1</I>\0<J>2</J>\n<J>3</J>\n</B>\n</G>\n"s},
    {"TagsOnOneLine",
     "<G><B><I>1</I></B></G>\n<G>\n</B><B>\n<I>2</I></G>\n<B><I>3</I>\n</G>\n<G><B>\n<I>4</I>\n"},
    {"OddTags",
     "<G>\n<<B>>\n<I><>5</I>\n<a<B>\n<I>6\n</B>\n</G>\n<>\n<<>\n<G>\n<B>\n<I>7</I>\n</G>"},
    {"EmptyLinesAndNoTags", "\n\n<G>\n\nB\nI\n<B>\n\n<I>\n</G>\n\n"},
    {"Empty", ""},
    {"BlockEndsBeforeBlocks",
     "<G>\n</B>\n</B>\n<G>\n<B>\n</G>\n<G>\n</C>\n<C>\n<I>1</I>\n</C>\n<B>\n<I>2</I>\n</G>\n"},
};

class XmlDocumentTest : public XmlTest {
 protected:
  // Every lookup of the file, from the top and then from the group line the scan left, gives the
  // same answers and the same trace lines through the document as through the scan.
  static void ExpectAnswersOfTheScan(const std::string& hostPath) {
    const std::u16string path = xjtest::HostFileAsPlatformPath(hostPath);
    const std::vector<Step> steps = StepsOf(xjtest::ReadHostFile(hostPath));
    // Each step's answer through look(lookup, fromLine), with the trace lines written.
    const auto answers = [&](auto look) {
      xjsettest::TraceCapture trace;
      std::vector<Answer> given;
      for (const Step& step : steps) {
        const bool behind = step.fromGroupLine && !given.empty() && given.back().groupLine;
        given.push_back(look(step.lookup, behind ? *given.back().groupLine : 0));
      }
      return std::make_pair(given, trace.Close());
    };

    ScannedFile scanned(path);
    const auto [scanAnswers, scanTraces] =
        answers([&](const Lookup& lookup, size_t from) { return scanned.Scan(lookup, from); });
    XmlDocument document;
    FILE* file = _wfopen(path.c_str(), u"rt");
    ASSERT_NE(file, nullptr);
    ASSERT_TRUE(document.Load(file, std::filesystem::file_size(hostPath), kMaxSettingsFileBytes));
    std::fclose(file);
    const auto [findAnswers, findTraces] =
        answers([&](const Lookup& lookup, size_t from) { return Find(document, lookup, from); });

    EXPECT_EQ(findTraces, scanTraces);
    ASSERT_EQ(findAnswers.size(), steps.size());
    for (size_t i = 0; i < steps.size(); ++i) {
      EXPECT_EQ(findAnswers[i], scanAnswers[i]) << Describe(steps[i].lookup);
    }
  }
};

TEST_F(XmlDocumentTest, GivesTheAnswersOfTheScanOnTheFixtures) {
  for (const auto& entry : std::filesystem::directory_iterator(xjsettest::DataFile("xml"))) {
    if (entry.path().extension() != ".xml") continue;
    SCOPED_TRACE(entry.path().filename().string());
    ExpectAnswersOfTheScan(entry.path().string());
  }
}

TEST_F(XmlDocumentTest, GivesTheAnswersOfTheScanOnThePerModelFiles) {
  size_t files = 0;
  for (const auto& entry : std::filesystem::directory_iterator(XJ_MODELS_DATA_DIR)) {
    if (entry.path().extension() != ".XML") continue;
    SCOPED_TRACE(entry.path().filename().string());
    ExpectAnswersOfTheScan(entry.path().string());
    ++files;
  }
  EXPECT_EQ(files, 9u);
}

TEST_F(XmlDocumentTest, GivesTheAnswersOfTheScanOnFilesOfOddForms) {
  const std::string folder = xjtest::MakeTempDir("odd");
  for (const OddFile& odd : kOddFiles) {
    SCOPED_TRACE(odd.name);
    const std::string path = folder + "/" + odd.name + ".xml";
    std::ofstream(path, std::ios::binary) << odd.bytes;
    ExpectAnswersOfTheScan(path);
  }
}

// The reading stops at its bound whatever size the file was expected to have, so that a file
// that grows while it is read cannot fill the memory: a file of exactly the bound is read, one of
// a byte more is refused.
TEST_F(XmlDocumentTest, ReadsNoMoreThanItsBound) {
  const std::string host = xjtest::MakeTempDir("bound") + "/grown.xml";
  constexpr size_t kBound = 40000;  // beyond the first chunk read
  for (const auto& [size, loads] : {std::pair{kBound, true}, {kBound + 1, false}}) {
    SCOPED_TRACE(size);
    std::ofstream(host, std::ios::binary | std::ios::trunc) << "<Printer>\r\n"
                                                            << std::string(size - 11, 'x');
    FILE* file = _wfopen(xjtest::HostFileAsPlatformPath(host).c_str(), u"rb");
    ASSERT_NE(file, nullptr);
    XmlDocument document;
    EXPECT_EQ(document.Load(file, 100, kBound), loads);
    std::fclose(file);
    EXPECT_EQ(document.LineCount(), loads ? 2u : 0u);
  }
}

}  // namespace
