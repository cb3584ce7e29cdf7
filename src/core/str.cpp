// The framework string: shared buffers, copy on write, byte-wise searching and editing.
#include "core/str.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>

int32_t gbStrAlwaysUnique = 0;

namespace {

constexpr uint32_t kMinCapacity = 16;
constexpr int kScratchSize = 4096;

char upper(char c) { return (c >= 'a' && c <= 'z') ? char(c - 'a' + 'A') : c; }

bool sameByte(char a, char b, bool noCase) { return noCase ? upper(a) == upper(b) : a == b; }

// Copies n bytes and gives the index of the first zero among them, or n when there is none.
unsigned copyBytes(char* to, char const* from, unsigned n) {
    constexpr unsigned kShort = 16;  // below this a plain loop beats the library calls
    if (n >= kShort) {
        std::memcpy(to, from, n);
        auto const* zero = static_cast<char const*>(std::memchr(from, 0, n));
        return zero ? unsigned(zero - from) : n;
    }
    unsigned zeroAt = n;
    for (unsigned i = n; i-- > 0;) {
        to[i] = from[i];
        if (!from[i]) zeroAt = i;
    }
    return zeroAt;
}

bool matchesAt(char const* text, char const* pattern, unsigned n, bool noCase) {
    for (unsigned i = 0; i < n; ++i) {
        if (!sameByte(text[i], pattern[i], noCase)) return false;
    }
    return true;
}

}  // namespace

// Texts are zero-filled from `filled` on, so they are terminated within the capacity whatever is written.
str::Buffer* str::makeBuffer(uint32_t capacity, uint32_t filled) {
    void* block = std::malloc(sizeof(Buffer) + capacity);
    Buffer* buffer = new (block) Buffer{nullptr, 1, capacity, 0};
    buffer->text = reinterpret_cast<char*>(buffer + 1);
    std::memset(buffer->text + filled, 0, capacity - filled);
    return buffer;
}

// The length is the text's own: it holds no zero byte.
str::Buffer* str::copyOf(char const* text, unsigned length) {
    Buffer* buffer = makeBuffer(length + 1, length);
    std::memcpy(buffer->text, text, length);
    buffer->length = length;
    return buffer;
}

str::str(char const* text) {
    mBuffer = text ? copyOf(text, unsigned(std::strlen(text))) : makeBuffer(kMinCapacity);
}

str::str(char const* text, unsigned long n) {
    mBuffer = makeBuffer(std::max<uint32_t>(uint32_t(n + 1), kMinCapacity), text ? uint32_t(n) : 0);
    if (!text) return;
    std::memcpy(mBuffer->text, text, n);
    setLength(uint32_t(strnlen(mBuffer->text, n)));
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
    if (mBuffer && --mBuffer->references == 0) std::free(mBuffer);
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

unsigned str::scanLength() const {
    mBuffer->length = uint32_t(std::strlen(mBuffer->text));
    return mBuffer->length;
}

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
    joined.setLength(c ? len + 1 : len);
    return joined;
}

str str::operator+(str const& other) const {
    unsigned const len = length();
    unsigned const olen = other.length();
    str joined(makeBuffer(std::max(len + olen + 1, kMinCapacity)));
    std::memcpy(joined.mBuffer->text, c_str(), len);
    std::memcpy(joined.mBuffer->text + len, other.c_str(), olen);
    joined.setLength(len + olen);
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
    str result;
    if (n < kScratchSize) {
        result.mBuffer = copyOf(scratch, unsigned(n));
        result.setLength(uint32_t(strnlen(scratch, size_t(n))));  // a %c of zero ends the text early
        return result;
    }
    result._reserve(unsigned(n) + 1);
    va_copy(pass, args);
    std::vsnprintf(result.mBuffer->text, result.mBuffer->capacity, fmt, pass);
    va_end(pass);
    result.setLength(uint32_t(strnlen(result.mBuffer->text, size_t(n))));
    return result;
}

void str::format(char const* fmt, ...) {
    va_list args;
    va_start(args, fmt);
    *this = getFormattedV(fmt, args);
    va_end(args);
}

void str::unshare() { *this = str(copyOf(mBuffer->text, length())); }

void str::_reserve(unsigned int n) {
    Buffer* grown = makeBuffer(std::max(n, kMinCapacity), mBuffer ? mBuffer->capacity : 0);
    if (mBuffer) {
        std::memcpy(grown->text, mBuffer->text, mBuffer->capacity);
        grown->length = mBuffer->length;
    }
    release();
    mBuffer = grown;
}

// Doubling the capacity keeps a run of appends linear.
void str::grow(unsigned int needed) {
    if (!mBuffer) return _reserve(needed);
    unsigned grown = mBuffer->capacity;
    while (grown < needed) grown *= 2;
    _reserve(grown);
}

// The other text is read after any growth: when it is this string, it has moved with it.
str& str::operator+=(str const& other) {
    unsigned const olen = other.length();
    makePrivate();
    unsigned const len = length();
    growFor(len + olen + 1);
    std::memmove(mBuffer->text + len, other.c_str(), olen);
    mBuffer->text[len + olen] = 0;
    setLength(len + olen);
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
        if (d > 0) growFor(unsigned(len + d + 1));
        char* text = mBuffer->text;
        if (d != 0) std::memmove(text + match + t, text + match + f, len - match - f + 1);
        if (t > 0) std::memcpy(text + match, to.c_str(), t);
        setLength(uint32_t(len + d));
        if (!all) return *this;
    }
}

// The length after n bytes, the first zero among them at zeroAt, are copied at `at`, where it follows without a scan of the text.
inline uint32_t str::lengthAfterOverlay(uint32_t before, unsigned at, unsigned n, unsigned zeroAt, bool terminate) {
    if (before == kUnknownLength) return kUnknownLength;
    if (at > before) return before;  // the old terminator stays in front of the data
    if (zeroAt < n) return at + zeroAt;
    if (terminate) return uint32_t(at + n);
    if (at + n <= before) return before;
    return kUnknownLength;  // the old terminator was overwritten: the text runs on into older bytes
}

unsigned str::overlay(int pos, char const* data, unsigned int n, bool terminate) {
    makePrivate();
    unsigned const at = pos == -1 ? length() : unsigned(pos);
    growFor(at + n + 1);
    uint32_t const before = mBuffer->length;
    unsigned const zeroAt = copyBytes(mBuffer->text + at, data, n);
    if (terminate) mBuffer->text[at + n] = 0;
    setLength(lengthAfterOverlay(before, at, n, zeroAt, terminate));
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
    setLength(len - n);
}
