#include "itemlist/ReportOutput.h"

void ReportOutput::Append(const void* bytes, std::size_t count) {
    const auto* p = static_cast<const unsigned char*>(bytes);
    pending_.insert(pending_.end(), p, p + count);
}

void ReportOutput::AppendUtf16Le(std::u16string_view text) {
    // A little-endian host holds its UTF-16 units in exactly these bytes.
    static const char16_t kProbe = 1;
    if (*reinterpret_cast<const unsigned char*>(&kProbe) == 1) {
        Append(text.data(), text.size() * sizeof(char16_t));
        return;
    }
    std::size_t at = pending_.size();
    pending_.resize(at + 2 * text.size());
    unsigned char* p = pending_.data() + at;
    for (char16_t c : text) {
        *p++ = static_cast<unsigned char>(c & 0xFF);
        *p++ = static_cast<unsigned char>(c >> 8);
    }
}

bool ReportOutput::EndRecord() { return pending_.size() < blockBytes || Flush(); }

bool ReportOutput::Flush() {
    if (pending_.empty()) return true;
    int error = 0;
    bool written = Deliver(pending_.data(), pending_.size(), error);
    pending_.clear();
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
