/*
 * Writes a recorded run to a compact binary file, reads it back with checks, cuts it short, and
 * hashes the content folder. save puts the fields through Writer and load takes them through
 * Reader in the same order; nothing in the file labels a field, so a change to one side needs the
 * same change on the other. Reader throws RecordingError at the first thing that does not fit, so
 * load returns a whole recording or none.
 */
#include "game/RunRecording.h"

#include <algorithm>
#include <cstring>
#include <fstream>
#include <iomanip>
#include <sstream>

#include "engine/core/Fnv1a.h"

namespace sky {

namespace {

namespace fs = std::filesystem;

constexpr char kMagic[] = "skyguard run recording\n";
constexpr std::size_t kMagicSize = sizeof kMagic - 1;
// No real recording comes near these; a larger count is a damaged file, not a reason to
// reserve gigabytes.
constexpr std::uint64_t kMaxCount = 100'000'000;
constexpr std::uint64_t kMaxText = 1 << 20;
// The kind number of a scenario's step, above every InputEvent kind.
constexpr std::uint64_t kStepKind = 63;
static_assert(static_cast<std::uint64_t>(InputEvent::Kind::Quit) < kStepKind);

class Writer {
 public:
  // Seven bits a byte, lowest first, with the top bit set on every byte but the last: 300 becomes
  // 0xAC 0x02, and anything below 128 takes one byte.
  void number(std::uint64_t v) {
    while (v >= 0x80) {
      out_.push_back(static_cast<char>((v & 0x7f) | 0x80));
      v >>= 7;
    }
    out_.push_back(static_cast<char>(v));
  }
  // Zigzag: the sign moves to the lowest bit so that small negative values stay short; 0, -1, 1,
  // -2 become 0, 1, 2, 3. The shift by 63 gives all ones for a negative value and 0 otherwise.
  void signedNumber(std::int64_t v) {
    number((static_cast<std::uint64_t>(v) << 1) ^ static_cast<std::uint64_t>(v >> 63));
  }
  void text(const std::string& s) {
    number(s.size());
    out_ += s;
  }
  template <class T>
  void exact(T v) {
    char b[sizeof v];
    std::memcpy(b, &v, sizeof v);
    out_.append(b, sizeof v);
  }
  std::string& bytes() { return out_; }

 private:
  std::string out_;
};

class Reader {
 public:
  Reader(const std::string& data, std::size_t at, std::string file) : data_(data), at_(at), file_(std::move(file)) {}

  [[noreturn]] void fail(const std::string& why) const {
    throw RecordingError(file_ + ": " + why + " (at byte " + std::to_string(at_) + ")");
  }
  std::uint64_t number() {
    std::uint64_t v = 0;
    // A 64-bit value needs at most ten bytes (shifts 0 to 63); a tenth byte that still asks for
    // more leaves the loop for the failure below.
    for (int shift = 0; shift < 64; shift += 7) {
      if (at_ >= data_.size()) fail("cut short: the file ends inside a number");
      const auto b = static_cast<unsigned char>(data_[at_++]);
      v |= std::uint64_t{b & 0x7fu} << shift;
      if (!(b & 0x80)) return v;
    }
    fail("a number longer than 64 bits: the file is damaged");
  }
  // For numbers that set how often a loop runs or how much is stored, so that a damaged one is
  // refused before any of that happens.
  std::uint64_t count(const char* what) {
    const auto n = number();
    if (n > kMaxCount) fail(std::string("an impossible count of ") + what + " (" + std::to_string(n) + ")");
    return n;
  }
  std::int64_t signedNumber() {
    const auto v = number();
    // Undoes the zigzag: 3 gives 1 ^ -1, which is -2.
    return static_cast<std::int64_t>(v >> 1) ^ -static_cast<std::int64_t>(v & 1);
  }
  std::string text() {
    const auto n = number();
    // Compared with the bytes that remain, not as at_ + n, which could wrap round for a huge n.
    if (n > kMaxText || n > data_.size() - at_) fail("cut short: the file ends inside a text");
    std::string s = data_.substr(at_, n);
    at_ += n;
    return s;
  }
  template <class T>
  T exact() {
    if (sizeof(T) > data_.size() - at_) fail("cut short: the file ends inside a number");
    T v;
    std::memcpy(&v, data_.data() + at_, sizeof v);
    at_ += sizeof v;
    return v;
  }
  bool atEnd() const { return at_ == data_.size(); }

 private:
  const std::string& data_;
  std::size_t at_;
  std::string file_;
};

bool isFinger(InputEvent::Kind k) {
  return k == InputEvent::Kind::FingerDown || k == InputEvent::Kind::FingerMove || k == InputEvent::Kind::FingerUp;
}
bool isNamed(InputEvent::Kind k) {
  return k == InputEvent::Kind::KeyDown || k == InputEvent::Kind::KeyUp || k == InputEvent::Kind::PadButtonDown ||
         k == InputEvent::Kind::PadButtonUp;
}

}  // namespace

void RunRecording::save(const fs::path& file) const {
  Writer w;
  w.bytes() = kMagic;
  w.number(kFormat);
  w.number(commandLine.size());
  for (const auto& word : commandLine) w.text(word);
  w.text(startScene);
  w.exact(fixedStep);
  w.number(static_cast<std::uint64_t>(screenWidth));
  w.number(static_cast<std::uint64_t>(screenHeight));
  w.exact(contentHash);
  w.number(startSettings.size());
  for (const auto& [key, value] : startSettings) {
    w.text(key);
    w.signedNumber(value);
  }
  w.number(seed);
  w.number(playsOnAfterQuit ? 1 : 0);
  // Frame times as runs of one value.
  std::vector<std::pair<std::uint64_t, double>> runs;
  for (const double t : frameTimes) {
    // Compared bit by bit so that the exact values come back: 0.0 and -0.0 start separate runs,
    // though == calls them equal. Times a, a, b, a are stored as (2, a), (1, b), (1, a).
    if (!runs.empty() && std::memcmp(&runs.back().second, &t, sizeof t) == 0)
      ++runs.back().first;
    else
      runs.push_back({1, t});
  }
  w.number(runs.size());
  for (const auto& [n, t] : runs) {
    w.number(n);
    w.exact(t);
  }
  w.number(events.size());
  std::uint64_t frame = 0;
  for (const auto& r : events) {
    // Only the difference from the event before is stored: frames 5, 5, 9 become 5, 0, 4.
    w.number(r.frame - frame);  // events are in frame order
    frame = r.frame;
    if (!r.step.empty()) {
      // The lowest bit is the between-frames mark and the kind sits above it; a step's tag is 63 *
      // 2 + 1 = 127, which still fits in one byte.
      w.number(kStepKind << 1 | 1);
      w.number(r.step.size());
      for (const auto& word : r.step) w.text(word);
      continue;
    }
    const InputEvent& e = r.event;
    w.number(static_cast<std::uint64_t>(e.kind) << 1 | (r.betweenFrames ? 1 : 0));
    // Only the fields this kind of event uses are written; load decides by the same tests, so the
    // two must agree.
    if (isFinger(e.kind)) w.signedNumber(e.finger);
    if (isFinger(e.kind) || e.kind == InputEvent::Kind::Resized) {
      w.exact(e.position.x);
      w.exact(e.position.y);
    }
    if (isNamed(e.kind)) w.text(e.name);
    if (e.kind == InputEvent::Kind::PadAxis) {
      w.number(static_cast<std::uint64_t>(e.axis));
      w.exact(e.value);
    }
  }
  w.number(end ? 1 : 0);
  if (end) {
    w.number(end->frame);
    w.text(end->scene);
    w.exact(end->sceneHash);
    w.exact(end->storeHash);
  }
  // Written beside the target and renamed over it once complete, so a failed write leaves an
  // earlier recording of that name as it was.
  const fs::path partial = file.string() + ".partial";
  {
    std::ofstream out(partial, std::ios::binary | std::ios::trunc);
    out.write(w.bytes().data(), static_cast<std::streamsize>(w.bytes().size()));
    // Closing flushes what is buffered, so the test after it also catches a write that fails only
    // then, such as on a full disk.
    out.close();
    if (!out) throw RecordingError("cannot write the recording " + file.string());
  }
  std::error_code ec;
  fs::rename(partial, file, ec);
  if (ec) throw RecordingError("cannot write the recording " + file.string() + ": " + ec.message());
}

RunRecording RunRecording::load(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) throw RecordingError("cannot read the recording " + file.string());
  std::ostringstream whole;
  whole << in.rdbuf();
  const std::string data = whole.str();
  const std::string name = file.string();
  if (data.compare(0, kMagicSize, kMagic) != 0)
    throw RecordingError(name + ": not a recording of a Skyguard run (it does not start with \"skyguard run recording\")");
  Reader r(data, kMagicSize, name);
  const auto format = r.number();
  if (format < kOldestFormat || format > kFormat)
    r.fail("a recording of format " + std::to_string(format) + ", and this build reads formats " +
           std::to_string(kOldestFormat) + " to " + std::to_string(kFormat) +
           (format > kFormat ? ": it was made by a newer build" : ""));
  RunRecording rec;
  const auto words = r.count("words");
  for (std::uint64_t i = 0; i < words; ++i) rec.commandLine.push_back(r.text());
  rec.startScene = r.text();
  rec.fixedStep = r.exact<double>();
  rec.screenWidth = static_cast<int>(r.number());
  rec.screenHeight = static_cast<int>(r.number());
  rec.contentHash = r.exact<std::uint64_t>();
  const auto settings = r.count("stored settings");
  for (std::uint64_t i = 0; i < settings; ++i) {
    std::string key = r.text();
    rec.startSettings[key] = static_cast<std::int32_t>(r.signedNumber());
  }
  rec.seed = r.number();
  rec.playsOnAfterQuit = r.number() != 0;
  const auto runs = r.count("frame-time runs");
  for (std::uint64_t i = 0; i < runs; ++i) {
    const auto n = r.count("frames");
    const double t = r.exact<double>();
    // Each run passed its own limit, but many runs could still add up to too much. Both terms are
    // at most 100,000,000 here, so the sum cannot overflow.
    if (rec.frameTimes.size() + n > kMaxCount) r.fail("an impossible count of frames");
    rec.frameTimes.insert(rec.frameTimes.end(), n, t);
  }
  const auto events = r.count("events");
  std::uint64_t frame = 0;
  for (std::uint64_t i = 0; i < events; ++i) {
    RecordedEvent e;
    frame += r.number();
    e.frame = frame;
    const auto kind = r.number();
    // In a format 1 file this kind number is refused as unknown below.
    if ((kind >> 1) == kStepKind && format >= 2) {
      e.betweenFrames = true;
      const auto stepWords = r.count("words of a step");
      // An empty word list is what marks an ordinary input event, so a step without words could
      // not be told from one.
      if (stepWords == 0) r.fail("a scenario step with no words");
      for (std::uint64_t w = 0; w < stepWords; ++w) e.step.push_back(r.text());
      rec.events.push_back(std::move(e));
      continue;
    }
    // Comes before the cast, so that no number above Quit is turned into a Kind.
    if ((kind >> 1) > static_cast<std::uint64_t>(InputEvent::Kind::Quit)) r.fail("an event of unknown kind");
    e.betweenFrames = kind & 1;
    e.event.kind = static_cast<InputEvent::Kind>(kind >> 1);
    if (isFinger(e.event.kind)) e.event.finger = r.signedNumber();
    if (isFinger(e.event.kind) || e.event.kind == InputEvent::Kind::Resized) {
      e.event.position.x = r.exact<float>();
      e.event.position.y = r.exact<float>();
    }
    if (isNamed(e.event.kind)) e.event.name = r.text();
    if (e.event.kind == InputEvent::Kind::PadAxis) {
      e.event.axis = static_cast<int>(r.number());
      e.event.value = r.exact<float>();
    }
    rec.events.push_back(std::move(e));
  }
  if (r.number() != 0) {
    RunEnd end;
    end.frame = r.number();
    end.scene = r.text();
    end.sceneHash = r.exact<std::uint64_t>();
    end.storeHash = r.exact<std::uint64_t>();
    rec.end = end;
  }
  if (!r.atEnd()) r.fail("more bytes after the end of the recording: the file is damaged");
  return rec;
}

RunRecording RunRecording::cutAfter(std::uint64_t frames) const {
  RunRecording cut = *this;
  // The end describes the state after the full run, which does not hold for the shorter one.
  cut.end.reset();
  if (frames < cut.frameTimes.size()) cut.frameTimes.resize(frames);
  cut.events.erase(std::remove_if(cut.events.begin(), cut.events.end(),
                                  [&](const RecordedEvent& e) {
                                    // With frames = 5, input carried out inside frame 5 stays and
                                    // what came between frames 5 and 6 goes, so the cut ends just
                                    // as frame 5 does.
                                    return e.frame > frames || (e.frame == frames && e.betweenFrames);
                                  }),
                   cut.events.end());
  return cut;
}

std::uint64_t contentHash(const fs::path& contentDir) {
  std::vector<fs::path> files;
  std::error_code ec;
  for (auto it = fs::recursive_directory_iterator(contentDir, ec); !ec && it != fs::recursive_directory_iterator();
       it.increment(ec))
    if (it->is_regular_file(ec)) files.push_back(fs::relative(it->path(), contentDir, ec));
  // Directory order is unspecified; sorting lets the same content give the same hash.
  std::sort(files.begin(), files.end());
  Fnv1a hash;
  std::string bytes;
  for (const auto& f : files) {
    // The path is relative and has forward slashes, so neither the folder's place nor the
    // platform's separator changes the hash.
    hash.text(f.generic_string());
    std::ifstream in(contentDir / f, std::ios::binary);
    std::ostringstream whole;
    whole << in.rdbuf();
    bytes = whole.str();
    hash.text(bytes);
  }
  return hash.value();
}

std::string hashText(std::uint64_t hash) {
  std::ostringstream text;
  text << std::hex << std::setw(16) << std::setfill('0') << hash;
  return text.str();
}

}  // namespace sky
