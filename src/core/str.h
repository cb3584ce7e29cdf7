// The framework string: one pointer to a shared, reference-counted byte buffer, copied on write.
#pragma once

#include <cstdarg>
#include <cstdint>

// When set, copies take a private text instead of sharing the buffer.
extern int32_t gbStrAlwaysUnique;

class str {
public:
    // Search flags.
    static constexpr unsigned kNoCase = 1;
    static constexpr unsigned kAll = 2;
    static constexpr unsigned kBackward = 4;
    // What a search gives when nothing is found.
    static constexpr unsigned npos = ~0u;

    str() = default;
    str(char const* text);
    str(char const* text, unsigned long n);
    str(str const& other);
    str(str&& other) noexcept;
    ~str();

    str& operator=(str const& other);
    str& operator=(str&& other) noexcept;
    str& operator=(char const* text);

    unsigned length() const {
        if (!mBuffer) return 0;
        return mBuffer->length != kUnknownLength ? mBuffer->length : scanLength();
    }
    char const* c_str() const { return mBuffer ? mBuffer->text : ""; }
    int to_int() const;
    float to_float() const;
    char operator[](unsigned int index) const;
    // Capacity of the buffer in bytes; 0 without one.
    unsigned capacity() const;

    int8_t compare(str const& other) const;
    bool operator<(str const& other) const { return compare(other) < 0; }
    bool operator==(str const& other) const { return compare(other) == 0; }
    bool operator!=(str const& other) const { return compare(other) != 0; }

    unsigned find(char c, unsigned int flags = 0, unsigned int start = 0) const;
    unsigned find(str pattern, unsigned int flags = 0, unsigned int start = 0) const;

    str substr(unsigned int pos, int count = -1) const;
    str operator+(char c) const;
    str operator+(str const& other) const;
    static str getFormatted(char const* fmt, ...) __attribute__((format(printf, 1, 2)));
    static str getFormattedV(char const* fmt, va_list args);
    void format(char const* fmt, ...) __attribute__((format(printf, 2, 3)));

    str& operator+=(str const& other);
    str& replace(str from, str to, unsigned int flags = 0, unsigned int start = 0);
    unsigned overlay(int pos, char const* data, unsigned int n, bool terminate = true);
    void downcase();
    void erase(unsigned int pos, int count = -1);

private:
    // The text lies in the same heap block, just after the record.
    struct Buffer {
        char* text;
        int32_t references;
        uint32_t capacity;
        // Bytes before the first zero; kUnknownLength until it is next scanned.
        uint32_t length;
    };
    static constexpr uint32_t kUnknownLength = ~0u;

    explicit str(Buffer* buffer) : mBuffer(buffer) {}
    static Buffer* makeBuffer(uint32_t capacity, uint32_t filled = 0);
    static Buffer* copyOf(char const* text, unsigned length);
    void release();
    unsigned scanLength() const;
    // The fast paths of these are inline: appends call them for every piece.
    void makePrivate() {
        if (mBuffer && mBuffer->references > 1) unshare();
    }
    void unshare();
    void _reserve(unsigned int n);
    void growFor(unsigned int needed) {
        if (!mBuffer || needed > mBuffer->capacity) grow(needed);
    }
    void grow(unsigned int needed);
    static uint32_t lengthAfterOverlay(uint32_t before, unsigned at, unsigned n, unsigned zeroAt, bool terminate);
    void setLength(uint32_t length) { mBuffer->length = length; }

    Buffer* mBuffer = nullptr;
};
