// The job description's reading, inside the print host: the values of a JSON object's members as
// the checks see them, the checks that name the first problem, the checks of the job's records
// (xjprint_job.cpp) and the walk of the JSON text's events into them (xjprint_job_reader.cpp).
#pragma once

#include <algorithm>
#include <initializer_list>
#include <limits>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "host/xjprint/xjprint.h"

namespace xjprint::job_reader {

constexpr LONG kLongMin = std::numeric_limits<LONG>::min();
constexpr LONG kLongMax = std::numeric_limits<LONG>::max();

// JSON pointer of a key below an object's pointer ("~" and "/" escaped).
std::string Below(const std::string& pointer, std::string_view key);
std::string Below(const std::string& pointer, size_t index);

// A JSON value as the checks see it: its type and, for a scalar, its value. An object or array
// whose members are not read is known by its type alone.
struct Value {
  enum class Type { Null, Object, Array, String, Boolean, Integer, Unsigned, Float };
  Type type = Type::Null;
  long long integer = 0;  // Integer
  unsigned long long unsignedInteger = 0;
  bool boolean = false;
  std::string text;

  static Value Of(Type type) {
    Value value;
    value.type = type;
    return value;
  }
  bool IsInteger() const { return type == Type::Integer || type == Type::Unsigned; }
  // The JSON library's name of the type.
  const char* TypeName() const {
    switch (type) {
      case Type::Null:
        return "null";
      case Type::Object:
        return "object";
      case Type::Array:
        return "array";
      case Type::String:
        return "string";
      case Type::Boolean:
        return "boolean";
      case Type::Integer:
      case Type::Unsigned:
      case Type::Float:
        return "number";
    }
    return "null";
  }
};

// The members of one object, each key once with its last value. Slots are kept for the next
// object, so that reading many objects of one kind reuses their strings.
class Members {
 public:
  void Clear() { size_ = 0; }
  // The value of key, reset to null.
  Value& Set(const std::string& key) {
    for (size_t i = 0; i < size_; ++i) {
      if (slots_[i].first == key) return Reset(slots_[i].second);
    }
    if (size_ == slots_.size()) slots_.emplace_back();
    // Objects of one kind tend to give their keys in the same order: the slot often has it.
    if (slots_[size_].first != key) slots_[size_].first = key;
    return Reset(slots_[size_++].second);
  }
  const Value* Find(std::string_view key) const {
    for (size_t i = 0; i < size_; ++i) {
      if (slots_[i].first == key) return &slots_[i].second;
    }
    return nullptr;
  }
  bool Contains(std::string_view key) const { return Find(key) != nullptr; }
  // The members in the order of their keys.
  std::vector<const std::pair<std::string, Value>*> Sorted() const {
    std::vector<const std::pair<std::string, Value>*> sorted;
    for (size_t i = 0; i < size_; ++i) sorted.push_back(&slots_[i]);
    std::sort(sorted.begin(), sorted.end(),
              [](const auto* a, const auto* b) { return a->first < b->first; });
    return sorted;
  }
  // The first key in sorted order that is not one of keys, or null.
  const std::string* FirstUnknownKey(std::initializer_list<std::string_view> keys) const {
    const std::string* first = nullptr;
    for (size_t i = 0; i < size_; ++i) {
      const std::string& key = slots_[i].first;
      const bool known = std::any_of(keys.begin(), keys.end(),
                                     [&key](std::string_view name) { return key == name; });
      if (!known && (first == nullptr || key < *first)) first = &key;
    }
    return first;
  }

 private:
  static Value& Reset(Value& value) {
    value.type = Value::Type::Null;
    return value;
  }
  std::vector<std::pair<std::string, Value>> slots_;
  size_t size_ = 0;
};

// Checks the members of objects, reads their values and remembers the first problem.
class JobReader {
 public:
  explicit JobReader(const std::string& file) : file_(file) {}

  // A reader of the same file with an error of its own and the pictures of this one, which it
  // may read on another thread.
  JobReader SharingPictures() const { return JobReader(file_, pictures_); }

  const std::string& Error() const { return error_; }

  bool Fail(const std::string& pointer, const std::string& problem) {
    error_ = file_ + ": " + (pointer.empty() ? "top level" : pointer) + ": " + problem;
    return false;
  }

  bool IsObject(const Value& value, const std::string& pointer) {
    return value.type == Value::Type::Object ||
           Fail(pointer, std::string("expected an object, found ") + value.TypeName());
  }

  // Every key of the object must be one of keys.
  bool OnlyKeys(const Members& object, const std::string& pointer,
                std::initializer_list<std::string_view> keys) {
    const std::string* unknown = object.FirstUnknownKey(keys);
    return unknown == nullptr || Fail(Below(pointer, *unknown), "unknown key");
  }

  // An integer in [min, max]; a missing optional key leaves value as it is.
  template <typename T>
  bool Integer(const Members& object, const std::string& pointer, std::string_view key,
               bool required, LONG min, LONG max, T& value) {
    const Value* item = object.Find(key);
    if (item == nullptr) return !required || Fail(Below(pointer, key), "missing");
    if (!item->IsInteger())
      return Fail(Below(pointer, key),
                  std::string("expected an integer, found ") + item->TypeName());
    const long long number = item->type == Value::Type::Integer ? item->integer
                             : item->unsignedInteger > static_cast<unsigned long long>(kLongMax)
                                 ? kLongMax + 1LL
                                 : static_cast<long long>(item->unsignedInteger);
    if (number < min || number > max) {
      return Fail(Below(pointer, key),
                  "out of range " + std::to_string(min) + " to " + std::to_string(max));
    }
    value = static_cast<T>(number);
    return true;
  }

  template <typename T>
  bool Integer(const Members& object, const std::string& pointer, std::string_view key, LONG min,
               LONG max, std::optional<T>& value) {
    if (!object.Contains(key)) return true;
    T number{};
    if (!Integer(object, pointer, key, true, min, max, number)) return false;
    value = number;
    return true;
  }

  bool Boolean(const Members& object, const std::string& pointer, std::string_view key,
               bool& value) {
    const Value* item = object.Find(key);
    if (item == nullptr) return true;
    if (item->type != Value::Type::Boolean)
      return Fail(Below(pointer, key),
                  std::string("expected true or false, found ") + item->TypeName());
    value = item->boolean;
    return true;
  }

  bool Text(const Members& object, const std::string& pointer, std::string_view key, bool required,
            std::string& value) {
    const Value* item = object.Find(key);
    if (item == nullptr) return !required || Fail(Below(pointer, key), "missing");
    if (item->type != Value::Type::String)
      return Fail(Below(pointer, key), std::string("expected a string, found ") + item->TypeName());
    value = item->text;
    return true;
  }

  // A text that names something (a printer, a document, a face): the platform's names end at
  // their first NUL, so a name holding one would name something else.
  bool Name(const Members& object, const std::string& pointer, std::string_view key, bool required,
            std::string& value) {
    if (!Text(object, pointer, key, required, value)) return false;
    return value.find('\0') == std::string::npos ||
           Fail(Below(pointer, key), "holds a NUL character");
  }

  // A key whose value must be a list when it is there.
  bool List(const Members& object, const std::string& pointer, std::string_view key) {
    const Value* item = object.Find(key);
    if (item == nullptr || item->type == Value::Type::Array) return true;
    return Fail(Below(pointer, key), std::string("expected an array, found ") + item->TypeName());
  }

  // The picture of an image file, read once however many pages (and threads) show it.
  std::shared_ptr<const Picture> PictureOf(const std::string& path, std::string& problem) {
    const std::lock_guard<std::mutex> lock(pictures_->mutex);
    auto& known = pictures_->byPath[path];
    if (known == nullptr) {
      auto picture = std::make_shared<Picture>();
      if (!ReadPicture(path, *picture, problem)) return nullptr;
      known = std::move(picture);
    }
    return known;
  }

 private:
  // The pictures read so far, by path; a picture is read under the lock, so that it is read once.
  struct Pictures {
    std::mutex mutex;
    std::map<std::string, std::shared_ptr<const Picture>> byPath;
  };

  JobReader(const std::string& file, std::shared_ptr<Pictures> pictures)
      : pictures_(std::move(pictures)), file_(file) {}

  std::shared_ptr<Pictures> pictures_ = std::make_shared<Pictures>();
  std::string file_;
  std::string error_;
};

// The records' checks, on an object's members once it closes; false with the reader's error.
bool ReadTextRun(JobReader& reader, const Members& object, const std::string& pointer,
                 TextRun& run);
bool ReadGraphic(JobReader& reader, const Members& object, const std::string& pointer,
                 const std::string& folder, Graphic& graphic);
// A page's own members: its two lists.
bool ReadPage(JobReader& reader, const Members& object, const std::string& pointer);
// The top level's members, before its pages.
bool ReadRoot(JobReader& reader, const Members& root, const Members& features,
              const Members& devmode, Job& job);

// Reads the JSON text into the job with the image files it names (relative to folder); false with
// the reader's error or "not valid JSON: ..." in error. A large text's pages are read on several
// threads, to the same result.
bool ParseJob(JobReader& reader, std::string_view text, const std::string& folder, Job& job,
              std::string& error);
// How many threads the calling one starts to read pages beside it (0: none, it reads the whole
// job alone), and the bytes of pages a thread takes at a time (at least one page).
struct PageThreads {
  size_t workers = 0;
  size_t runBytes = 0;
};
// ParseJob with its pages read on the threads given, whatever the text's size; pagesOnThreads
// tells whether the job came from them (else from the reading on one thread).
bool ParseJobForTesting(JobReader& reader, std::string_view text, const std::string& folder,
                        Job& job, std::string& error, const PageThreads& threads,
                        bool& pagesOnThreads);
// ParseJob on the JSON library's parser alone, without the scanner's fast path.
bool ParseJobWithLibraryForTesting(JobReader& reader, std::string_view text,
                                   const std::string& folder, Job& job, std::string& error);

}  // namespace xjprint::job_reader
