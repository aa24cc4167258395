/*
 * Sorts what lies at the store's path and beside it, finds reasons why a store or its log cannot
 * be whole, and renames damaged files aside. The kind that What reports decides how far the checks
 * read and whether a log is moved or deleted. A check answers with its reason as text, or an empty
 * string when it finds none. Nothing is kept between calls, and file errors become return values
 * or are dropped.
 */
#include "engine/storage/StoreFiles.h"

#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <system_error>

namespace sl {

namespace {

namespace fs = std::filesystem;

// The write-ahead log's header: magic, format, page size, checkpoint sequence, two salts and
// a checksum of the first 24 bytes (SQLite's file format, "WAL file format").
constexpr std::size_t kLogHeaderBytes = 32;
constexpr uint32_t kLogMagicLittle = 0x377f0682;  // checksums over little-endian words
constexpr uint32_t kLogMagicBig = 0x377f0683;     // checksums over big-endian words
constexpr uint32_t kLogFormat = 3007000;
constexpr std::size_t kDbHeaderBytes = 100;
constexpr std::size_t kDbPageSizeOffset = 16;  // two bytes, big-endian; 1 stands for 65536
constexpr uint32_t kMinPageSize = 512;
constexpr uint32_t kMaxPageSize = 65536;

uint32_t BigEndian32(const unsigned char* p) {
  return (uint32_t{p[0]} << 24) | (uint32_t{p[1]} << 16) | (uint32_t{p[2]} << 8) | uint32_t{p[3]};
}

uint32_t LittleEndian32(const unsigned char* p) {
  return (uint32_t{p[3]} << 24) | (uint32_t{p[2]} << 16) | (uint32_t{p[1]} << 8) | uint32_t{p[0]};
}

// SQLite's log checksum over the first 24 bytes of the header.
std::array<uint32_t, 2> HeaderChecksum(const unsigned char* h, bool bigEndian) {
  uint32_t s0 = 0, s1 = 0;
  for (std::size_t i = 0; i < 24; i += 8) {
    uint32_t x0 = bigEndian ? BigEndian32(h + i) : LittleEndian32(h + i);
    uint32_t x1 = bigEndian ? BigEndian32(h + i + 4) : LittleEndian32(h + i + 4);
    // The order of these two lines matters: s1 takes in the s0 just updated. Words 1, 2, 3, 4 give
    // s0 = 1, s1 = 3, then s0 = 7, s1 = 14. Overflow wraps modulo 2^32, which the checksum relies
    // on.
    s0 += x0 + s1;
    s1 += x1 + s0;
  }
  return {s0, s1};
}

// n & (n - 1) clears the lowest set bit, so only a power of two leaves zero: 4096 passes, 5000
// does not.
bool IsPageSize(uint32_t n) { return n >= kMinPageSize && n <= kMaxPageSize && (n & (n - 1)) == 0; }

// The page size in a store's header; 0 when it has none.
uint32_t StorePageSize(const std::string& dbPath) {
  std::array<unsigned char, kDbHeaderBytes> h{};
  std::ifstream in(dbPath, std::ios::binary);
  if (!in.read(reinterpret_cast<char*>(h.data()), h.size())) return 0;
  uint32_t n = (uint32_t{h[kDbPageSizeOffset]} << 8) | h[kDbPageSizeOffset + 1];
  if (n == 1) n = kMaxPageSize;
  return IsPageSize(n) ? n : 0;
}

std::string Stamp() {
  std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char buf[32];
  std::strftime(buf, sizeof buf, "%Y%m%d-%H%M%S", &local);
  return buf;
}

}  // namespace

StoreFiles::Entry StoreFiles::What(const std::string& path) {
  std::error_code ec;
  // Does not follow links, so a symbolic link is Other even when it points to a regular file.
  fs::file_status st = fs::symlink_status(path, ec);
  if (ec || st.type() == fs::file_type::not_found) return Entry::Missing;
  if (st.type() != fs::file_type::regular) return Entry::Other;
  // A size that cannot be read counts as File, so Empty is reported only when the size is known to
  // be zero.
  return fs::file_size(path, ec) == 0 && !ec ? Entry::Empty : Entry::File;
}

std::string StoreFiles::LogProblem(const std::string& dbPath, const std::string& logPath) {
  Entry log = What(logPath);
  if (log == Entry::Missing || log == Entry::Empty) return {};
  if (log == Entry::Other) return "it is not a file";
  Entry db = What(dbPath);
  if (db != Entry::File) return "there is no store beside it";
  std::array<unsigned char, kLogHeaderBytes> h{};
  std::ifstream in(logPath, std::ios::binary);
  if (!in.read(reinterpret_cast<char*>(h.data()), h.size())) return "it is shorter than a log's header";
  uint32_t magic = BigEndian32(h.data());
  if (magic != kLogMagicLittle && magic != kLogMagicBig) return "it is not a write-ahead log";
  if (BigEndian32(h.data() + 4) != kLogFormat) return "it is a log of another format";
  // The magic picks the word order of the checksum only; the header's own fields are big-endian
  // either way.
  std::array<uint32_t, 2> sum = HeaderChecksum(h.data(), magic == kLogMagicBig);
  if (sum[0] != BigEndian32(h.data() + 24) || sum[1] != BigEndian32(h.data() + 28)) return "its header is damaged";
  uint32_t logPage = BigEndian32(h.data() + 8);
  uint32_t dbPage = StorePageSize(dbPath);
  if (!IsPageSize(logPage)) return "its header is damaged";
  // A dbPage of 0 means the store's header gives no usable size, so there is nothing to compare
  // and the log passes.
  if (dbPage != 0 && logPage != dbPage)
    return "its pages are of " + std::to_string(logPage) + " bytes, the store's of " + std::to_string(dbPage);
  return {};
}

std::string StoreFiles::CutShort(const std::string& dbPath) {
  if (What(dbPath) != Entry::File) return {};
  std::error_code ec;
  const auto size = fs::file_size(dbPath, ec);
  if (ec) return {};
  // A header too short to read gives 0, so the smallest page size is the floor: 50 bytes are
  // measured against 512, while 600 bytes whose header says 4096 are short as well.
  const uint32_t page = std::max(StorePageSize(dbPath), kMinPageSize);
  if (size >= page) return {};
  return "it is " + std::to_string(size) + " bytes, less than one page of a store";
}

bool StoreFiles::Writable(const std::string& path) { return ::access(path.c_str(), W_OK) == 0; }

std::string StoreFiles::AsideName(const std::string& path) {
  std::string base = path + ".corrupt-" + Stamp();
  std::string name = base;
  // The "-wal" name is checked too, because a log can lie aside without a store and a rename would
  // replace it.
  for (int n = 2; What(name) != Entry::Missing || What(name + "-wal") != Entry::Missing; ++n)
    name = base + "-" + std::to_string(n);
  return name;
}

bool StoreFiles::Move(const std::string& path, const std::string& aside, std::string* error) {
  std::error_code ec;
  fs::rename(path, aside, ec);
  if (ec && error) *error = ec.message();
  return !ec;
}

void StoreFiles::MoveLog(const std::string& path, const std::string& aside) {
  const std::string log = path + "-wal";
  const std::string index = path + "-shm";
  // Passed so that the calls below do not throw; a failure here is not reported.
  std::error_code ec;
  if (What(log) == Entry::File || What(log) == Entry::Other) {
    fs::rename(log, aside + "-wal", ec);
    if (What(index) != Entry::Missing) fs::rename(index, aside + "-shm", ec);
  } else {
    fs::remove(log, ec);
    fs::remove(index, ec);
  }
}

void StoreFiles::RemoveIndex(const std::string& path) {
  std::error_code ec;
  // Only a regular file is removed; a folder or link of that name stays.
  if (What(path + "-shm") == Entry::File || What(path + "-shm") == Entry::Empty) fs::remove(path + "-shm", ec);
}

}  // namespace sl
