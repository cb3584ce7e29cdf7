// Byte sources for the XML reader.
#pragma once

class TGetChar {
public:
    virtual ~TGetChar() = default;
    // The next byte as 0..255, or -1 at the end.
    virtual int DoGetChar() = 0;
    // Steps back one byte; the argument, or -1 when it cannot.
    virtual int UngetChar(int c) = 0;
    virtual void Rewind() = 0;

    // Nesting depth of the element being read, and whether reading was abandoned.
    int mDepth = 0;
    bool mAbandoned = false;
};

// Reads a byte buffer the caller keeps alive.
class TGetCharString final : public TGetChar {
public:
    TGetCharString(char const* data, unsigned length)
        : mData(reinterpret_cast<unsigned char const*>(data)), mLength(length) {}
    int DoGetChar() override { return mPosition < mLength ? mData[mPosition++] : -1; }
    int UngetChar(int c) override;
    void Rewind() override { mPosition = 0; }

private:
    unsigned char const* mData;
    unsigned mPosition = 0;
    unsigned mLength;
};
