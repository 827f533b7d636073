// bytes/file_reader.cpp: buffered reading of an open file.
#include "bytes/file_reader.h"

#include <algorithm>

#include "bytes/read_fault.h"
#include "bytes/read_work.h"
#include "platform/platform.h"

namespace pixelfold {

FileReader::FileReader(std::FILE* file, std::span<std::uint8_t> block,
                       std::optional<std::uint64_t> size)
    : file_(file), size_(size), block_(block) {
    // Unbuffered stdio makes the caller's block the only buffer, so each fread goes straight to
    // the file with no second copy; setvbuf must come before any other operation on the stream.
    std::setvbuf(file_, nullptr, _IONBF, 0);
}

std::uint64_t FileReader::size() const noexcept {
    // Measured once and cached in the mutable field; a failed measure becomes 0, after which Fill
    // finds nothing and ReadAt accepts only empty reads.
    if (!size_) {
        const std::int64_t length = _filelengthi64(_fileno(file_));
        size_ = length < 0 ? 0 : static_cast<std::uint64_t>(length);
    }
    return *size_;
}

bool FileReader::SeekFile(std::uint64_t offset) {
    // fileOffset_ follows the stream, so a fill that continues where the last read ended skips the
    // seek.
    if (fileOffset_ == offset) return true;
    if (_fseeki64(file_, static_cast<std::int64_t>(offset), SEEK_SET) != 0) {
        readError_ = true;  // within the measured length a seek fails only with the storage
        return false;
    }
    fileOffset_ = offset;
    return true;
}

std::size_t FileReader::ReadFile(std::uint8_t* out, std::size_t count) {
    // Every read asks the test-only countdown, which makes this read fail with nothing read.
    if (ReadFaultDue()) {
        readError_ = true;
        return 0;
    }
    const std::size_t read = std::fread(out, 1, count, file_);
    // A short read without a stream error is the end of the file, not an error.
    if (read < count && std::ferror(file_) != 0) readError_ = true;
    return read;
}

bool FileReader::InBlock() const noexcept {
    return position_ >= blockStart_ && position_ < blockStart_ + blockLength_;
}

void FileReader::MoveToBlock(std::span<std::uint8_t> block) noexcept {
    // A smaller block could not hold what the current one does, so it is refused.
    if (block.size() < block_.size()) return;
    // The held bytes move along, so blockStart_ and blockLength_ stay true.
    std::copy_n(block_.begin(), blockLength_, block.begin());
    block_ = block;
}

bool FileReader::Fill() {
    if (InBlock()) return true;
    // At or past the end nothing is read: a read that would only find the end costs a round
    // trip too.
    const std::uint64_t length = size();
    if (position_ >= length) return false;
    if (!SeekFile(position_)) return false;
    blockStart_ = position_;
    // Clamped to what is left: with a 4096-byte block, length 10000 and position 8192, 1808 bytes
    // are asked for.
    const std::size_t wanted =
        static_cast<std::size_t>(std::min<std::uint64_t>(block_.size(), length - position_));
    blockLength_ = ReadFile(block_.data(), wanted);
    fileOffset_ += blockLength_;
    read_work::Copied(blockLength_);
    return blockLength_ != 0;
}

bool FileReader::ReadExact(std::span<std::uint8_t> out) {
    while (!out.empty()) {
        // Example: block 4096 holding 0..4095, position 4000, 10000 wanted: 96 bytes come from the
        // block, then the remaining 9904 go direct.
        if (!InBlock() && out.size() >= block_.size()) return ReadDirect(out);
        if (!Fill()) return false;
        const std::size_t at = static_cast<std::size_t>(position_ - blockStart_);
        const std::size_t count = std::min(out.size(), blockLength_ - at);
        std::copy_n(block_.begin() + static_cast<std::ptrdiff_t>(at), count, out.begin());
        out = out.subspan(count);
        position_ += count;
    }
    return true;
}

bool FileReader::ReadDirect(std::span<std::uint8_t> out) {
    const std::uint64_t length = size();
    // Written as a subtraction so that position plus size cannot overflow.
    if (position_ > length || out.size() > length - position_) return false;  // past the end
    if (!SeekFile(position_)) return false;
    const std::size_t count = ReadFile(out.data(), out.size());
    fileOffset_ += count;
    read_work::Copied(count);
    position_ += count;
    // On a short read position_ has still moved past the bytes read.
    return count == out.size();
}

std::optional<std::uint8_t> FileReader::ReadByte() {
    if (!Fill()) return std::nullopt;
    return block_[static_cast<std::size_t>(position_++ - blockStart_)];
}

bool FileReader::ReadAt(std::uint64_t offset, std::span<std::uint8_t> out) {
    if (offset > size() || out.size() > size() - offset) return false;
    position_ = offset;
    return ReadExact(out);
}

}  // namespace pixelfold
