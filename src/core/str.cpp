// The framework string: shared buffers, copy on write, byte-wise searching and editing.
#include "core/str.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

int32_t gbStrAlwaysUnique = 0;

namespace {

constexpr uint32_t kMinCapacity = 16;
constexpr int kScratchSize = 4096;

char upper(char c) { return (c >= 'a' && c <= 'z') ? char(c - 'a' + 'A') : c; }

bool sameByte(char a, char b, bool noCase) { return noCase ? upper(a) == upper(b) : a == b; }

bool matchesAt(char const* text, char const* pattern, unsigned n, bool noCase) {
    for (unsigned i = 0; i < n; ++i) {
        if (!sameByte(text[i], pattern[i], noCase)) return false;
    }
    return true;
}

}  // namespace

// Blocks are zero-filled so the text is terminated within the capacity whatever is written.
str::Buffer* str::makeBuffer(uint32_t capacity) {
    Buffer* buffer = new Buffer;
    buffer->text = static_cast<char*>(std::calloc(capacity, 1));
    buffer->references = 1;
    buffer->capacity = capacity;
    return buffer;
}

str::Buffer* str::copyOf(char const* text, unsigned length) {
    Buffer* buffer = makeBuffer(length + 1);
    std::memcpy(buffer->text, text, length);
    return buffer;
}

str::str(char const* text) {
    mBuffer = text ? copyOf(text, unsigned(std::strlen(text))) : makeBuffer(kMinCapacity);
}

str::str(char const* text, unsigned long n) {
    mBuffer = makeBuffer(std::max<uint32_t>(uint32_t(n + 1), kMinCapacity));
    if (text) std::memcpy(mBuffer->text, text, n);
}

str::str(str const& other) {
    if (!other.mBuffer) return;
    if (gbStrAlwaysUnique) {
        mBuffer = copyOf(other.mBuffer->text, other.length());
    } else {
        mBuffer = other.mBuffer;
        ++mBuffer->references;
    }
}

str::str(str&& other) noexcept : mBuffer(other.mBuffer) { other.mBuffer = nullptr; }

str::~str() { release(); }

void str::release() {
    if (mBuffer && --mBuffer->references == 0) {
        std::free(mBuffer->text);
        delete mBuffer;
    }
    mBuffer = nullptr;
}

str& str::operator=(str const& other) {
    if (this == &other || mBuffer == other.mBuffer) return *this;
    str copy(other);
    std::swap(mBuffer, copy.mBuffer);
    return *this;
}

str& str::operator=(str&& other) noexcept {
    std::swap(mBuffer, other.mBuffer);
    return *this;
}

// The new buffer is built first, so the text may lie inside this string's own buffer.
str& str::operator=(char const* text) {
    str made(text);
    std::swap(mBuffer, made.mBuffer);
    return *this;
}

unsigned str::length() const { return mBuffer ? unsigned(std::strlen(mBuffer->text)) : 0; }

char const* str::c_str() const { return mBuffer ? mBuffer->text : ""; }

int str::to_int() const { return mBuffer ? std::atoi(mBuffer->text) : 0; }

float str::to_float() const { return mBuffer ? float(std::atof(mBuffer->text)) : 0.0f; }

char str::operator[](unsigned int index) const { return index < length() ? mBuffer->text[index] : 0; }

unsigned str::capacity() const { return mBuffer ? mBuffer->capacity : 0; }

int8_t str::compare(str const& other) const {
    if (mBuffer == other.mBuffer) return 0;
    auto const* a = reinterpret_cast<unsigned char const*>(c_str());
    auto const* b = reinterpret_cast<unsigned char const*>(other.c_str());
    while (*a && *a == *b) {
        ++a;
        ++b;
    }
    if (*a == *b) return 0;
    return *a < *b ? -1 : 1;
}

unsigned str::find(char c, unsigned int flags, unsigned int start) const {
    unsigned const len = length();
    if (start >= len) return npos;
    bool const noCase = flags & kNoCase;
    char const* text = mBuffer->text;
    if (flags & kBackward) {
        for (unsigned i = len - 1 - start + 1; i-- > 0;) {
            if (sameByte(text[i], c, noCase)) return i;
        }
        return npos;
    }
    for (unsigned i = start; i < len; ++i) {
        if (sameByte(text[i], c, noCase)) return i;
    }
    return npos;
}

unsigned str::find(str pattern, unsigned int flags, unsigned int start) const {
    unsigned const len = length();
    unsigned const plen = pattern.length();
    if (start >= len || plen > len) return npos;
    bool const noCase = flags & kNoCase;
    char const* text = mBuffer->text;
    char const* pat = pattern.c_str();
    if (flags & kBackward) {
        if (start > len - plen) return npos;
        for (unsigned i = len - plen - start + 1; i-- > 0;) {
            if (matchesAt(text + i, pat, plen, noCase)) return i;
        }
        return npos;
    }
    for (unsigned i = start; i + plen <= len; ++i) {
        if (matchesAt(text + i, pat, plen, noCase)) return i;
    }
    return npos;
}

str str::substr(unsigned int pos, int count) const {
    unsigned const len = length();
    if (pos >= len || count == 0) return str(nullptr, 0);
    unsigned const rest = len - pos;
    unsigned const n = (count < 0 || unsigned(count) > rest) ? rest : unsigned(count);
    return str(mBuffer->text + pos, n);
}

str str::operator+(char c) const {
    unsigned const len = length();
    str joined(makeBuffer(std::max(len + 2, kMinCapacity)));
    std::memcpy(joined.mBuffer->text, c_str(), len);
    joined.mBuffer->text[len] = c;
    return joined;
}

str str::operator+(str const& other) const {
    unsigned const len = length();
    unsigned const olen = other.length();
    str joined(makeBuffer(std::max(len + olen + 1, kMinCapacity)));
    std::memcpy(joined.mBuffer->text, c_str(), len);
    std::memcpy(joined.mBuffer->text + len, other.c_str(), olen);
    return joined;
}

str str::getFormatted(char const* fmt, ...) {
    va_list args;
    va_start(args, fmt);
    str result = getFormattedV(fmt, args);
    va_end(args);
    return result;
}

// Each formatting pass gets its own copy of the argument list: a consumed list cannot be reused.
str str::getFormattedV(char const* fmt, va_list args) {
    if (!fmt) return str();
    char scratch[kScratchSize];
    va_list pass;
    va_copy(pass, args);
    int const n = std::vsnprintf(scratch, sizeof scratch, fmt, pass);
    va_end(pass);
    if (n < 0) return str();
    if (n < kScratchSize) return str(copyOf(scratch, unsigned(n)));
    str result;
    result._reserve(unsigned(n) + 1);
    va_copy(pass, args);
    std::vsnprintf(result.mBuffer->text, result.mBuffer->capacity, fmt, pass);
    va_end(pass);
    return result;
}

void str::format(char const* fmt, ...) {
    va_list args;
    va_start(args, fmt);
    *this = getFormattedV(fmt, args);
    va_end(args);
}

void str::makePrivate() {
    if (mBuffer && mBuffer->references > 1) *this = str(copyOf(mBuffer->text, length()));
}

void str::_reserve(unsigned int n) {
    Buffer* grown = makeBuffer(std::max(n, kMinCapacity));
    if (mBuffer) std::memcpy(grown->text, mBuffer->text, mBuffer->capacity);
    release();
    mBuffer = grown;
}

// The other text is read after any growth: when it is this string, it has moved with it.
str& str::operator+=(str const& other) {
    unsigned const olen = other.length();
    makePrivate();
    unsigned const len = length();
    if (!mBuffer || len + olen + 1 > mBuffer->capacity) _reserve(len + olen + 1);
    std::memmove(mBuffer->text + len, other.c_str(), olen);
    mBuffer->text[len + olen] = 0;
    return *this;
}

// An empty pattern matches where the search starts, so it is replaced at most once.
str& str::replace(str from, str to, unsigned int flags, unsigned int start) {
    makePrivate();
    unsigned const f = from.length();
    unsigned const t = to.length();
    if (!mBuffer) {
        if (f > 0) return *this;
        _reserve(t);
    }
    bool const all = (flags & kAll) && f > 0;
    long const d = long(t) - long(f);
    unsigned pos = start;
    for (;;) {
        unsigned const match = find(from, flags, pos);
        if (match == npos) return *this;
        pos = match + t;
        unsigned const len = length();
        if (d > 0 && len + d + 1 > mBuffer->capacity) _reserve(unsigned(len + d + 1));
        char* text = mBuffer->text;
        if (d != 0) std::memmove(text + match + t, text + match + f, len - match - f + 1);
        if (t > 0) std::memcpy(text + match, to.c_str(), t);
        if (!all) return *this;
    }
}

unsigned str::overlay(int pos, char const* data, unsigned int n, bool terminate) {
    makePrivate();
    unsigned const at = pos == -1 ? length() : unsigned(pos);
    unsigned const needed = at + n + 1;
    if (!mBuffer) {
        _reserve(needed);
    } else if (needed > mBuffer->capacity) {
        unsigned grown = mBuffer->capacity;
        while (grown < needed) grown *= 2;
        _reserve(grown);
    }
    std::memcpy(mBuffer->text + at, data, n);
    if (terminate) mBuffer->text[at + n] = 0;
    return at + n;
}

void str::downcase() {
    makePrivate();
    if (!mBuffer) return;
    for (char* p = mBuffer->text; *p; ++p) {
        if (*p >= 'A' && *p <= 'Z') *p = char(*p - 'A' + 'a');
    }
}

void str::erase(unsigned int pos, int count) {
    unsigned const len = length();
    if (pos >= len) return;
    unsigned const rest = len - pos;
    unsigned const n = (count < 0 || unsigned(count) > rest) ? rest : unsigned(count);
    makePrivate();
    char* text = mBuffer->text;
    if (n == rest) {
        text[pos] = 0;
    } else {
        std::memmove(text + pos, text + pos + n, rest - n + 1);
    }
}
