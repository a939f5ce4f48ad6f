#pragma once

// The lexicon file as pages of a Jet 4 database, read by the reader itself: opened without
// blocking, so that a FIFO or device at its path is refused instead of waited on, and read
// page by page for the checks of its structure before libmdb sees it.

#include <QByteArray>
#include <QString>

#include <cstdint>

namespace halvenrow::reader {

constexpr int kPageSize = 4096;

class PageFile {
public:
    // Opens the file and checks that it is a whole Jet 4 file. Throws Fault.
    explicit PageFile(const QString& file);
    ~PageFile();
    PageFile(const PageFile&) = delete;
    PageFile& operator=(const PageFile&) = delete;

    uint32_t pageCount() const { return m_pages; }
    // The bytes of a page below pageCount(). Throws Fault when it cannot be read.
    QByteArray page(uint32_t number) const;
    // A name under which libmdb opens this same file, whatever the path names by then.
    QByteArray nameForLibrary() const;

private:
    void checkHeader(int64_t size) const;

    QByteArray m_name;
    int m_descriptor = -1;
    uint32_t m_pages = 0;
};

} // namespace halvenrow::reader
