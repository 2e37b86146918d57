// Property lists (XML or binary) read into a small value tree, and written
// back for tools and tests. Another program's file is never trusted: a file
// that is not a property list, is cut short or nests too deep reads as none.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

// Xlib defines Bool as a macro; a unit may include it first.
#pragma push_macro("Bool")
#undef Bool

namespace platform {

class PlistValue {
 public:
  enum class Type { kString, kInteger, kReal, kBool, kData, kDate, kArray, kDict };

  PlistValue() = default;
  static PlistValue String(std::string value);
  static PlistValue Integer(int64_t value);
  static PlistValue Real(double value);
  static PlistValue Bool(bool value);
  static PlistValue Data(std::string bytes);
  static PlistValue Date(int64_t seconds);
  static PlistValue Array(std::vector<PlistValue> items = {});
  // Keys in the given order; a later duplicate key replaces the earlier value.
  static PlistValue Dict(std::vector<std::pair<std::string, PlistValue>> entries = {});

  Type type() const { return type_; }
  bool IsDict() const { return type_ == Type::kDict; }
  bool IsArray() const { return type_ == Type::kArray; }
  bool IsString() const { return type_ == Type::kString; }

  // Value of a string, data or date (as text); empty for the others.
  const std::string& text() const { return text_; }
  int64_t integer() const { return number_; }
  double real() const { return real_; }
  bool boolean() const { return number_ != 0; }
  const std::vector<PlistValue>& items() const { return items_; }
  const std::vector<std::string>& keys() const { return keys_; }

  // Dictionary look-ups; null when this is no dictionary, the key is absent or
  // the value has another type.
  const PlistValue* Find(const std::string& key) const;
  const std::string* FindString(const std::string& key) const;
  const std::vector<PlistValue>* FindArray(const std::string& key) const;
  const PlistValue* FindDict(const std::string& key) const;

  void Set(const std::string& key, PlistValue value);

 private:
  Type type_ = Type::kDict;
  std::string text_;
  int64_t number_ = 0;
  double real_ = 0;
  std::vector<PlistValue> items_;  // array items, or dictionary values
  std::vector<std::string> keys_;  // dictionary keys, parallel to items_
};

enum class PlistFormat { kXml, kBinary };

// Nullopt for anything that is not a whole, well-formed property list.
std::optional<PlistValue> ParsePlist(const std::string& bytes);
std::optional<PlistValue> ReadPlistFile(const std::string& path);
// The root must be a dictionary (like dictionaryWithContentsOfFile:).
std::optional<PlistValue> ReadPlistDictionary(const std::string& path);
std::string SerializePlist(const PlistValue& value, PlistFormat format);
bool WritePlistFile(const std::string& path, const PlistValue& value, PlistFormat format = PlistFormat::kXml);

// Conversions from and to libplist nodes (plist_t) for code that passes nodes
// across an interface. A null or unreadable node gives nullopt; the built node
// belongs to the caller (plist_free).
std::optional<PlistValue> PlistValueFromNode(const void* node);
void* PlistNodeFromValue(const PlistValue& value);

}  // namespace platform

#pragma pop_macro("Bool")
