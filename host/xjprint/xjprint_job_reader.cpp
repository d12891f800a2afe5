// The walk of a job description's JSON events into the job's records.
//
// The file is read in one pass through the JSON library's event interface, straight into the
// job's records: each object's members are gathered and checked when it closes. Our scanner hands
// the events of a well-formed text; a text it leaves to the library is read again from the start
// by the library's parser, whose messages and places name the problem.
//
// A large job's pages are read on threads of their own while the calling thread scans the whole
// text and reads its top level: the scan hands out the pages in runs as it passes their starts.
// Only a job read whole that way is kept; any problem, anywhere, and the job is read again on
// one thread, which names the problem as it always does.
#include "host/xjprint/xjprint_job_reader.h"

#include <algorithm>
#include <cassert>
#include <charconv>
#include <condition_variable>
#include <nlohmann/json.hpp>
#include <span>
#include <string_view>
#include <system_error>
#include <thread>

#include "host/xjprint/xjprint_json_scanner.h"
#include "platform/sim_json.h"

namespace xjprint::job_reader {

std::string Below(const std::string& pointer, std::string_view key) {
  std::string escaped;
  for (char c : key) escaped += c == '~' ? "~0" : c == '/' ? "~1" : std::string(1, c);
  return pointer + "/" + escaped;
}

std::string Below(const std::string& pointer, size_t index) {
  return pointer + "/" + std::to_string(index);
}

namespace {

using nlohmann::json;

// The starts of a job's pages, as the scan of the whole text passes them, handed out to the
// threads that read the pages in runs of about runBytes bytes. One mutex guards all of it.
class PageFeed {
 public:
  // Pages next to each other: the index of the first, where it starts in the text, how many.
  struct Run {
    size_t first = 0;
    size_t start = 0;
    size_t count = 0;
  };

  explicit PageFeed(size_t runBytes) : runBytes_(runBytes) {}

  // A page starts at an offset of the text, after those added before.
  void Add(size_t offset) {
    const std::lock_guard<std::mutex> lock(mutex_);
    starts_.push_back(offset);
    if (RunReady()) ready_.notify_one();
  }
  // No more pages follow: the last run may be short.
  void Close() {
    const std::lock_guard<std::mutex> lock(mutex_);
    closed_ = true;
    ready_.notify_all();
  }
  // The pages read are not to be used: no more runs are handed out.
  void Fail() {
    const std::lock_guard<std::mutex> lock(mutex_);
    failed_ = true;
    ready_.notify_all();
  }
  bool Failed() {
    const std::lock_guard<std::mutex> lock(mutex_);
    return failed_;
  }
  // The next run, once the scan has passed its pages' starts; false when none is left.
  bool Take(Run& run) {
    std::unique_lock<std::mutex> lock(mutex_);
    ready_.wait(lock, [this] { return failed_ || RunReady() || (closed_ && AllTaken()); });
    if (failed_ || AllTaken()) return false;
    const auto first = starts_.begin() + static_cast<std::ptrdiff_t>(taken_);
    const auto next =
        std::max(first + 1, std::lower_bound(first, starts_.end(), *first + runBytes_));
    run = {taken_, *first, static_cast<size_t>(next - first)};
    taken_ += run.count;
    return true;
  }

 private:
  bool AllTaken() const { return taken_ == starts_.size(); }
  // A run of pages is known whole: the scan has passed runBytes bytes of pages or their end.
  bool RunReady() const {
    return !AllTaken() && (closed_ || starts_.back() - starts_[taken_] >= runBytes_);
  }

  const size_t runBytes_;
  std::mutex mutex_;
  std::condition_variable ready_;
  std::vector<size_t> starts_;
  size_t taken_ = 0;  // pages handed out
  bool closed_ = false;
  bool failed_ = false;
};

// Walks the JSON text's events into the job: the top level's members, and each page's texts and
// graphics as their objects close. The first page with a problem ends the reading of pages (the
// rest is only parsed); the top level's members are checked once the whole text is JSON.
class JobParser final : public nlohmann::json_sax<json> {
 public:
  JobParser(JobReader& reader, std::string_view text, const std::string& folder, Job& job)
      : reader_(reader), text_(text), folder_(folder), job_(job) {}

  // The pages are not read but handed to the feed, for threads of their own.
  void FeedPages(PageFeed& feed) { feed_ = &feed; }
  // The events to come are the elements of the list of pages from page first on.
  void StartInPages(size_t first) {
    levels_.push_back(Level::Pages);
    pageCount_ = first;
  }
  // The pages up to end have come, all of them without a problem, into the job's pages.
  bool ReadPagesUpTo(size_t end) const { return pagesError_.empty() && pageCount_ == end; }
  // The scanner passes over a page (an object) handed to the feed: its bytes are checked where
  // it is read. Any other value in the list is this parser's to find wrong.
  bool SkipsValueAt(size_t offset) {
    if (feed_ == nullptr || levels_.empty() || levels_.back() != Level::Pages) return false;
    ++pageCount_;
    feed_->Add(offset);
    return true;
  }

  // The JSON library's message of the text's problem, once its parser has failed.
  const std::string& JsonError() const { return jsonError_; }
  // Checks what the events gave once the whole text is JSON; false with the reader's error.
  bool Check(std::string& error);

  bool null() override {
    Scalar(Value::Type::Null);
    return true;
  }
  bool boolean(bool value) override {
    if (Value* item = Scalar(Value::Type::Boolean)) item->boolean = value;
    return true;
  }
  bool number_integer(number_integer_t value) override {
    if (Value* item = Scalar(Value::Type::Integer)) item->integer = value;
    return true;
  }
  bool number_unsigned(number_unsigned_t value) override {
    if (Value* item = Scalar(Value::Type::Unsigned)) item->unsignedInteger = value;
    return true;
  }
  bool number_float(number_float_t, const string_t&) override {
    Scalar(Value::Type::Float);
    return true;
  }
  bool string(string_t& value) override {
    if (Value* item = Scalar(Value::Type::String)) item->text = value;
    return true;
  }
  bool binary(binary_t&) override {
    Scalar(Value::Type::Null);
    return true;
  }
  bool start_object(std::size_t) override { return Open(Value::Type::Object); }
  bool key(string_t& key) override {
    member_ = Key(levels_.back(), key);
    return true;
  }
  bool end_object() override { return Close(); }
  bool start_array(std::size_t) override { return Open(Value::Type::Array); }
  bool end_array() override { return Close(); }
  bool parse_error(std::size_t offset, const std::string&,
                   const nlohmann::detail::exception& failure) override;

 private:
  // What an open object or array is: the top level, its features or devmode, the list of pages,
  // a page, its lists, a text run or a graphic, or something only parsed.
  enum class Level { Root, Features, DevMode, Pages, Page, Texts, Graphics, Run, Graphic, Skip };

  // A scalar of the type in the open level: the member to fill in, or null where the value is
  // only checked for its type (an element of a list) or not kept.
  Value* Scalar(Value::Type type);
  bool Open(Value::Type type);
  bool Close();
  // The members the open level gathers; null where members are not kept.
  Members* MembersOf(Level level);
  // The value of a key in the open level, reset to null, where the level keeps members (else
  // null); notes in opens_ what a list or object under the key opens. The job's pages and the
  // page's lists start again.
  Value* Key(Level level, const std::string& key);
  void StartPage(const Value& value);
  void StartElement(Level list, const Value& value);
  void FinishRun();
  void FinishGraphic();
  void FinishPage();
  // "/pages/P/LIST/I", in a string kept from element to element after the page's "/pages/P/".
  const std::string& ElementPointer(const char* list, size_t index) {
    pointer_.resize(pagePointerLength_);
    pointer_ += list;
    pointer_ += '/';
    char digits[24];
    const auto end = std::to_chars(digits, digits + sizeof digits, index).ptr;
    pointer_.append(digits, end);
    return pointer_;
  }

  JobReader& reader_;
  std::string_view text_;
  const std::string& folder_;
  Job& job_;
  std::vector<Level> levels_;
  Value* member_ = nullptr;    // of the last key, which the next value fills in
  Level opens_ = Level::Skip;  // what an object or array of the last key opens
  static inline const std::string kNoPlace;
  std::string pointer_;
  size_t pagePointerLength_ = 0;  // of the page's "/pages/P/" at the start of pointer_
  std::string jsonError_;
  Value::Type rootType_ = Value::Type::Null;
  Members root_, features_, devmode_, page_, element_;
  size_t pageCount_ = 0;
  std::string pagesError_;    // the first page's problem; no more pages are read after it
  PageFeed* feed_ = nullptr;  // where the pages go, when they are read on other threads
  bool pagesSeen_ = false;    // the key "pages" at the top level
  // The page being read: its index, records and problems by kind.
  size_t pageIndex_ = 0;
  Page page_records_;
  size_t textCount_ = 0, graphicCount_ = 0;
  std::string textsError_, graphicsError_;
};

Members* JobParser::MembersOf(Level level) {
  switch (level) {
    case Level::Root:
      return &root_;
    case Level::Features:
      return &features_;
    case Level::DevMode:
      return &devmode_;
    case Level::Page:
      return &page_;
    case Level::Run:
    case Level::Graphic:
      return &element_;
    case Level::Pages:
    case Level::Texts:
    case Level::Graphics:
    case Level::Skip:
      return nullptr;
  }
  return nullptr;
}

Value* JobParser::Key(Level level, const std::string& key) {
  opens_ = Level::Skip;
  if (level == Level::Root) {
    if (key == "pages") {
      // Pages read on other threads come from one list: a second is read again on one thread.
      if (feed_ != nullptr && pagesSeen_) feed_->Fail();
      pagesSeen_ = true;
      job_.pages.clear();
      pageCount_ = 0;
      pagesError_.clear();
      opens_ = Level::Pages;
    } else if (key == "features") {
      opens_ = Level::Features;
    } else if (key == "devmode") {
      opens_ = Level::DevMode;
    }
  } else if (level == Level::Page) {
    if (key == "texts") {
      page_records_.texts.clear();
      textCount_ = 0;
      textsError_.clear();
      opens_ = Level::Texts;
    } else if (key == "graphics") {
      page_records_.graphics.clear();
      graphicCount_ = 0;
      graphicsError_.clear();
      opens_ = Level::Graphics;
    }
  }
  Members* members = MembersOf(level);
  return members == nullptr ? nullptr : &members->Set(key);
}

Value* JobParser::Scalar(Value::Type type) {
  if (levels_.empty()) {
    rootType_ = type;
    return nullptr;
  }
  const Level level = levels_.back();
  if (level == Level::Pages) {
    StartPage(Value::Of(type));
  } else if (level == Level::Texts || level == Level::Graphics) {
    StartElement(level, Value::Of(type));
  } else if (MembersOf(level) != nullptr) {
    member_->type = type;
    return member_;
  }
  return nullptr;
}

bool JobParser::Open(Value::Type type) {
  const Value value = Value::Of(type);
  if (levels_.empty()) {
    rootType_ = type;
    levels_.push_back(type == Value::Type::Object ? Level::Root : Level::Skip);
    return true;
  }
  const Level level = levels_.back();
  const bool object = type == Value::Type::Object;
  Level opened = Level::Skip;
  switch (level) {
    case Level::Root:
    case Level::Page:
      // The features and the devmode are objects; the pages and a page's texts and graphics
      // are lists.
      member_->type = type;
      if (object ? opens_ == Level::Features || opens_ == Level::DevMode
                 : opens_ == Level::Pages || opens_ == Level::Texts || opens_ == Level::Graphics)
        opened = opens_;
      if (opened == Level::Features) features_.Clear();
      if (opened == Level::DevMode) devmode_.Clear();
      break;
    case Level::Pages:
      StartPage(value);
      if (object && pagesError_.empty()) opened = Level::Page;
      break;
    case Level::Texts:
    case Level::Graphics:
      StartElement(level, value);
      if (object && (level == Level::Texts ? textsError_ : graphicsError_).empty())
        opened = level == Level::Texts ? Level::Run : Level::Graphic;
      break;
    case Level::Features:
    case Level::DevMode:
    case Level::Run:
    case Level::Graphic:
      member_->type = type;
      break;
    case Level::Skip:
      break;
  }
  if (opened == Level::Run || opened == Level::Graphic) element_.Clear();
  levels_.push_back(opened);
  return true;
}

bool JobParser::Close() {
  const Level level = levels_.back();
  levels_.pop_back();
  if (level == Level::Run) FinishRun();
  if (level == Level::Graphic) FinishGraphic();
  if (level == Level::Page) FinishPage();
  // The last pages can be read while the scan goes on through the top level.
  if (level == Level::Pages && feed_ != nullptr) feed_->Close();
  return true;
}

// A page opens (any value in the list of pages); one that is no object is the pages' problem.
void JobParser::StartPage(const Value& value) {
  pageIndex_ = pageCount_++;
  if (!pagesError_.empty()) return;
  if (!reader_.IsObject(value, Below("/pages", pageIndex_))) {
    pagesError_ = reader_.Error();
    return;
  }
  page_.Clear();
  pointer_ = Below("/pages", pageIndex_) + '/';
  pagePointerLength_ = pointer_.size();
  // Pages of a job tend to be alike: room for as many graphics as the last one had.
  page_records_ = Page{};
  if (!job_.pages.empty()) page_records_.graphics.reserve(job_.pages.back().graphics.size());
  textCount_ = graphicCount_ = 0;
  textsError_.clear();
  graphicsError_.clear();
}

// An element of a page's list opens; one that is no object is the list's problem.
void JobParser::StartElement(Level list, const Value& value) {
  const bool texts = list == Level::Texts;
  const size_t index = texts ? textCount_++ : graphicCount_++;
  std::string& error = texts ? textsError_ : graphicsError_;
  if (error.empty() && value.type != Value::Type::Object) {
    reader_.IsObject(value, ElementPointer(texts ? "texts" : "graphics", index));
    error = reader_.Error();
  }
}

// Elements are checked without their place, which most of them never need; one with a problem is
// checked again with its place for the message.
void JobParser::FinishRun() {
  TextRun run;
  if (ReadTextRun(reader_, element_, kNoPlace, run)) {
    page_records_.texts.push_back(std::move(run));
  } else {
    ReadTextRun(reader_, element_, ElementPointer("texts", textCount_ - 1), run);
    textsError_ = reader_.Error();
  }
}

void JobParser::FinishGraphic() {
  Graphic graphic;
  if (ReadGraphic(reader_, element_, kNoPlace, folder_, graphic)) {
    page_records_.graphics.push_back(std::move(graphic));
  } else {
    ReadGraphic(reader_, element_, ElementPointer("graphics", graphicCount_ - 1), folder_, graphic);
    graphicsError_ = reader_.Error();
  }
}

// The page's own members first, then its texts, then its graphics.
void JobParser::FinishPage() {
  if (!ReadPage(reader_, page_, Below("/pages", pageIndex_))) {
    pagesError_ = reader_.Error();
  } else if (!textsError_.empty()) {
    pagesError_ = textsError_;
  } else if (!graphicsError_.empty()) {
    pagesError_ = graphicsError_;
  } else {
    job_.pages.push_back(std::move(page_records_));
  }
}

bool JobParser::parse_error(std::size_t offset, const std::string&,
                            const nlohmann::detail::exception& failure) {
  const bool syntax = dynamic_cast<const json::parse_error*>(&failure) != nullptr;
  jsonError_ = xjsim::NotValidJsonText(text_, offset, failure.what(), syntax);
  return false;
}

bool JobParser::Check(std::string& error) {
  const Value root = Value::Of(rootType_);
  if (!reader_.IsObject(root, "") || !ReadRoot(reader_, root_, features_, devmode_, job_)) {
    error = reader_.Error();
    return false;
  }
  if (!pagesError_.empty()) {
    error = pagesError_;
    return false;
  }
  if (pageCount_ == 0) {
    reader_.Fail("/pages", "a job needs at least one page");
    error = reader_.Error();
    return false;
  }
  return true;
}

bool ParseWithLibrary(JobReader& reader, std::string_view text, const std::string& folder, Job& job,
                      std::string& error) {
  JobParser parser(reader, text, folder, job);
  if (!json::sax_parse(text.begin(), text.end(), &parser)) {
    error = parser.JsonError();
    return false;
  }
  return parser.Check(error);
}

// Pages next to each other, read.
struct PagesRead {
  size_t first = 0;  // the index of the first
  std::vector<Page> pages;
};

// One thread's part of the pages: its reader (the job's pictures shared) and the pages it read.
struct ThreadPart {
  JobReader reader;
  std::vector<PagesRead> read;
};

// A thread's work: reads the runs of pages it takes from the feed; a page with a problem fails
// the feed, and so does anything thrown (the reading on one thread meets it again).
void ReadRuns(PageFeed& feed, std::string_view text, const std::string& folder,
              ThreadPart& part) noexcept {
  try {
    PageFeed::Run run;
    while (feed.Take(run)) {
      Job job;
      JobParser parser(part.reader, text, folder, job);
      parser.StartInPages(run.first);
      if (!json_scanner::ScanListElements(text.substr(run.start), run.count, parser) ||
          !parser.ReadPagesUpTo(run.first + run.count)) {
        feed.Fail();
        return;
      }
      part.read.push_back({run.first, std::move(job.pages)});
    }
  } catch (...) {
    feed.Fail();
  }
}

// Reads runs on a thread for each part, this one and the others it starts, so that the scanning
// thread need start one thread alone; returns once all are done. Where fewer threads can be had,
// those there read all the runs.
void ReadRunsOnThreads(PageFeed& feed, std::string_view text, const std::string& folder,
                       std::span<ThreadPart> parts) noexcept {
  std::vector<std::jthread> others;
  try {
    others.reserve(parts.size() - 1);
    for (ThreadPart& part : parts.subspan(1))
      others.emplace_back(ReadRuns, std::ref(feed), text, std::cref(folder), std::ref(part));
  } catch (const std::exception&) {
    // No more threads to be had: those started, and this one, read all the runs.
  }
  ReadRuns(feed, text, folder, parts[0]);
}

// The pages read by all threads, in the job's order.
void AppendInOrder(std::vector<ThreadPart>& parts, std::vector<Page>& pages) {
  std::vector<PagesRead*> runs;
  for (ThreadPart& part : parts) {
    for (PagesRead& run : part.read) runs.push_back(&run);
  }
  std::sort(runs.begin(), runs.end(), [](auto* a, auto* b) { return a->first < b->first; });
  for (PagesRead* run : runs) {
    assert(run->first == pages.size());
    std::move(run->pages.begin(), run->pages.end(), std::back_inserter(pages));
  }
}

// Reads the job with its pages read on threads of their own while this thread scans the whole
// text and reads the top level, then pages too; true only where all of it went right (else the
// job is left half read).
bool ReadPagesOnThreads(JobReader& reader, std::string_view text, const std::string& folder,
                        Job& job, const PageThreads& threads) {
  PageFeed feed(threads.runBytes);
  // A part for each thread started, and one for this thread, which reads pages too once its scan
  // is done.
  std::vector<ThreadPart> parts;
  for (size_t i = 0; i <= threads.workers; ++i) parts.push_back({reader.SharingPictures(), {}});
  JobParser parser(reader, text, folder, job);
  parser.FeedPages(feed);
  std::string error;
  bool read = false;
  {
    std::jthread reading;
    // However this block ends, the feed closes first, and then the threads end and are joined.
    struct Closing {
      PageFeed& feed;
      ~Closing() { feed.Close(); }
    } closing{feed};
    try {
      reading = std::jthread(ReadRunsOnThreads, std::ref(feed), text, std::cref(folder),
                             std::span<ThreadPart>(parts).first(threads.workers));
    } catch (const std::system_error&) {
      return false;  // no thread to be had
    }
    read = json_scanner::ScanJson(text, parser) && parser.Check(error);
    if (read) {
      feed.Close();
      ReadRuns(feed, text, folder, parts.back());
    } else {
      feed.Fail();
    }
  }
  if (!read || feed.Failed()) return false;
  AppendInOrder(parts, job.pages);
  return true;
}

// The pages on threads, where that is asked for, else on this one: with our scanner, else with
// the library's parser.
bool Parse(JobReader& reader, std::string_view text, const std::string& folder, Job& job,
           std::string& error, const PageThreads& threads, bool& pagesOnThreads) {
  const Job given = job;
  pagesOnThreads = threads.workers > 0 && ReadPagesOnThreads(reader, text, folder, job, threads);
  if (pagesOnThreads) return true;
  job = given;
  {
    JobParser parser(reader, text, folder, job);
    if (json_scanner::ScanJson(text, parser)) return parser.Check(error);
  }
  // Something the scanner leaves to the library: the whole text again, into the job as it came.
  job = given;
  return ParseWithLibrary(reader, text, folder, job, error);
}

// Texts from this size on have their pages read on threads: below it, starting and ending the
// threads costs more than they save (about 40 pages of 23 KB). As many threads read as the
// machine has cores, at most kMostThreads, the scanning thread among them; each takes kRunBytes
// of pages at a time.
constexpr size_t kThreadsFrom = 1024 * 1024;
constexpr unsigned kMostThreads = 8;
constexpr size_t kRunBytes = 64 * 1024;

PageThreads ThreadsFor(std::string_view text) {
  if (text.size() < kThreadsFrom) return {};  // asked only then: the count is read from files
  const unsigned cores = std::min(std::thread::hardware_concurrency(), kMostThreads);
  if (cores < 2) return {};
  return {cores - 1, kRunBytes};
}

}  // namespace

bool ParseJob(JobReader& reader, std::string_view text, const std::string& folder, Job& job,
              std::string& error) {
  bool pagesOnThreads = false;
  return Parse(reader, text, folder, job, error, ThreadsFor(text), pagesOnThreads);
}

bool ParseJobForTesting(JobReader& reader, std::string_view text, const std::string& folder,
                        Job& job, std::string& error, const PageThreads& threads,
                        bool& pagesOnThreads) {
  return Parse(reader, text, folder, job, error, threads, pagesOnThreads);
}

bool ParseJobWithLibraryForTesting(JobReader& reader, std::string_view text,
                                   const std::string& folder, Job& job, std::string& error) {
  return ParseWithLibrary(reader, text, folder, job, error);
}

}  // namespace xjprint::job_reader
