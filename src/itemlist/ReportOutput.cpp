/*
 * Collects report bytes in one growing block and hands them to Deliver, which a file output writes
 * to its file or standard output and a memory output appends to a byte string. Callers Append a
 * record's bytes, then call EndRecord, which flushes only once the block holds blockBytes or more;
 * Close flushes what is left.
 */
#include "itemlist/ReportOutput.h"

#include "base/ByteCopy.h"

void ReportOutput::Append(const void* bytes, std::size_t count) {
    if (count == 0) return;
    // The block grows (rarely: it is kept from record to record) to twice
    // its size or what is needed; the bytes are copied in without clearing first.
    if (block_.size() - used_ < count) {
        const std::size_t doubled = block_.size() * 2;
        // With a 100-byte block holding 90 bytes and 30 to add, doubling gives 200, more than the
        // 120 needed, so the block becomes 200 bytes.
        block_.resize(doubled > used_ + count ? doubled : used_ + count);
    }
    CopyBytes(block_.data() + used_, bytes, count);
    used_ += count;
}

void ReportOutput::AppendUtf16Le(std::u16string_view text) {
    // A little-endian host holds its UTF-16 units in exactly these bytes.
    static const char16_t kProbe = 1;
    if (*reinterpret_cast<const unsigned char*>(&kProbe) == 1) {
        Append(text.data(), text.size() * sizeof(char16_t));
        return;
    }
    for (char16_t c : text) {
        // Elsewhere each unit is written low byte first, as UTF-16LE requires.
        const unsigned char pair[2] = {static_cast<unsigned char>(c & 0xFF), static_cast<unsigned char>(c >> 8)};
        Append(pair, 2);
    }
}

bool ReportOutput::EndRecord() { return used_ < blockBytes || Flush(); }

bool ReportOutput::Flush() {
    if (used_ == 0) return true;
    int error = 0;
    bool written = Deliver(block_.data(), used_, error);
    // Reset even when delivery fails, so a failed batch is dropped rather than sent again; its
    // error code is kept.
    used_ = 0;
    if (!written) errorCode_ = error;
    return written;
}

FileReportOutput::~FileReportOutput() { Close(); }

bool FileReportOutput::Create(std::u16string_view path) {
    destination = path;
    if (file_.Create(path)) return true;
    openError_ = file_.errorCode();
    return false;
}

bool FileReportOutput::OpenStandardOutput() {
    destination = u"standard output";
    if (file_.OpenStandardOutput()) return true;
    openError_ = file_.errorCode();
    return false;
}

void FileReportOutput::Close() {
    if (!file_.isOpen()) return;
    Flush();
    file_.Close();
}

bool FileReportOutput::Deliver(const unsigned char* bytes, std::size_t count, int& error) {
    if (file_.Write(bytes, count)) return true;
    error = file_.errorCode();
    return false;
}

bool MemoryReportOutput::Deliver(const unsigned char* data, std::size_t count, int&) {
    bytes.append(reinterpret_cast<const char*>(data), count);
    return true;
}
