// readJson: a SAX handler that builds ordered objects from collected members.
#include "core/json_reader.h"

#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

namespace vexlo::core {

namespace {

// A SAX handler that keeps a stack of frames, one per object or array still open; put hands each
// finished value to the innermost frame, or makes it the root once the stack is empty, so a nested
// value is built bottom-up.
class Builder final : public nlohmann::json_sax<Json> {
 public:
  // Moves the root out, so it is meant to be called once, after sax_parse has returned true.
  Json take() { return std::move(root_); }

  bool null() override { return put(Json(nullptr)); }
  bool boolean(bool value) override { return put(Json(value)); }
  bool number_integer(number_integer_t value) override { return put(Json(value)); }
  bool number_unsigned(number_unsigned_t value) override { return put(Json(value)); }
  bool number_float(number_float_t value, const string_t&) override { return put(Json(value)); }
  bool string(string_t& value) override { return put(Json(std::move(value))); }
  bool binary(binary_t&) override { return false; }  // JSON text has no binary values

  bool start_object(std::size_t) override {
    frames_.push_back(Frame{true, {}, {}, {}});
    return true;
  }
  // The name waits in the innermost frame until put pairs it with the value that follows; the
  // parser always sends a key right before its value.
  bool key(string_t& name) override {
    frames_.back().key = std::move(name);
    return true;
  }
  bool end_object() override {
    // The frame is moved out before pop_back, because the reference from back() is gone once the
    // frame is popped.
    Frame frame = std::move(frames_.back());
    frames_.pop_back();
    return put(objectOf(std::move(frame.members)));
  }
  bool start_array(std::size_t) override {
    frames_.push_back(Frame{false, Json::array(), {}, {}});
    return true;
  }
  bool end_array() override {
    Json list = std::move(frames_.back().list);
    frames_.pop_back();
    return put(std::move(list));
  }
  // Returning false stops the parse, and readJson then returns a discarded value instead of
  // throwing.
  bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) override { return false; }

 private:
  using Members = std::vector<std::pair<std::string, Json>>;
  struct Frame {
    bool isObject = false;
    Json list;
    Members members;
    std::string key;
  };

  // Up to 16 members are compared pairwise, at most 16 * 15 / 2 = 120 string comparisons; longer
  // lists use a hash set. Its string_view keys point into members, which is not changed while the
  // check runs.
  static bool hasRepeatedKey(const Members& members) {
    if (members.size() < 2) return false;
    if (members.size() <= 16) {
      for (std::size_t i = 1; i < members.size(); ++i) {
        for (std::size_t j = 0; j < i; ++j) {
          if (members[i].first == members[j].first) return true;
        }
      }
      return false;
    }
    std::unordered_map<std::string_view, bool> seen;
    seen.reserve(members.size());
    for (const auto& member : members) {
      if (!seen.emplace(member.first, true).second) return true;
    }
    return false;
  }

  static Json objectOf(Members members) {
    Json object = Json::object();
    // Works on the ordered map's own storage, so members can be appended without a lookup for each
    // key.
    auto& map = object.get_ref<Json::object_t&>();
    if (hasRepeatedKey(members)) {
      // Rare: the ordinary insertion keeps the first place and takes the last value.
      for (auto& [name, value] : members) map[name] = std::move(value);
      return object;
    }
    // Appending directly is correct only because no key repeats; with a repeated key the object
    // would hold two entries under one name.
    map.reserve(members.size());
    for (auto& [name, value] : members) map.emplace_back(std::move(name), std::move(value));
    return object;
  }

  // Each value handler and each closing bracket goes through here; returning true lets the parse
  // continue.
  bool put(Json value) {
    if (frames_.empty()) {
      root_ = std::move(value);
    } else if (Frame& frame = frames_.back(); frame.isObject) {
      // The pending key is moved out, which leaves the frame ready for the next key.
      frame.members.emplace_back(std::move(frame.key), std::move(value));
    } else {
      frame.list.push_back(std::move(value));
    }
    return true;
  }

  std::vector<Frame> frames_;
  Json root_;
};

}  // namespace

Json readJson(std::string_view text) {
  Builder builder;
  if (!Json::sax_parse(text.begin(), text.end(), &builder)) return Json(Json::value_t::discarded);
  return builder.take();
}

}  // namespace vexlo::core
