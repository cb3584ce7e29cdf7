// Ogg Vorbis encoding through libvorbisenc.
#include "oggencoder.h"

#include <vorbis/vorbisenc.h>

#include <algorithm>

namespace {

// Pulls samples from a callback, encodes them with libvorbis and collects the Ogg pages in memory.
// Each round fills the analysis buffer, then Drain turns finished blocks into packets, packets
// into pages and pages into bytes of out. One encoder holds the libraries' linked states for a
// single run, so they are set up in dependency order and cleared in reverse.
struct TEncoder {
    vorbis_info info;
    vorbis_comment comment;
    vorbis_dsp_state dsp;
    vorbis_block block;
    ogg_stream_state stream;
    bool pagePerPacket = false;
    std::vector<unsigned char> out;

    // The page points into the stream's own memory, so its bytes are copied before the next page
    // is asked for.
    void Append(ogg_page const& page)
    {
        out.insert(out.end(), page.header, page.header + page.header_len);
        out.insert(out.end(), page.body, page.body + page.body_len);
    }

    // Forces out whatever packets are waiting, even as a short page; PageOut leaves them until
    // libogg finds enough for a page.
    void Flush()
    {
        ogg_page page;
        while (ogg_stream_flush(&stream, &page))
            Append(page);
    }

    void PageOut()
    {
        ogg_page page;
        while (ogg_stream_pageout(&stream, &page))
            Append(page);
    }

    void Drain()
    {
        ogg_packet packet;
        while (vorbis_analysis_blockout(&dsp, &block) == 1) {
            vorbis_analysis(&block, nullptr);
            vorbis_bitrate_addblock(&block);
            while (vorbis_bitrate_flushpacket(&dsp, &packet)) {
                ogg_stream_packetin(&stream, &packet);
                if (pagePerPacket)
                    Flush();
                else
                    PageOut();
            }
        }
    }
};

}  // namespace

std::vector<unsigned char> EncodeOgg(int rate, int channels, int64_t frames,
                                     TSampleSource const& source, TOggOptions const& options)
{
    TEncoder e;
    e.pagePerPacket = options.pagePerPacket;
    vorbis_info_init(&e.info);
    if (vorbis_encode_init_vbr(&e.info, channels, rate, options.quality) != 0) {
        vorbis_info_clear(&e.info);
        return {};
    }
    vorbis_comment_init(&e.comment);
    vorbis_analysis_init(&e.dsp, &e.info);
    vorbis_block_init(&e.dsp, &e.block);
    ogg_stream_init(&e.stream, options.serial);
    ogg_packet header, comments, codebooks;
    vorbis_analysis_headerout(&e.dsp, &e.comment, &header, &comments, &codebooks);
    ogg_stream_packetin(&e.stream, &header);
    ogg_stream_packetin(&e.stream, &comments);
    ogg_stream_packetin(&e.stream, &codebooks);
    // Vorbis requires audio to begin on a fresh page, so the headers are flushed first.
    e.Flush();
    for (int64_t done = 0; done < frames;) {
        // 2500 frames go in as 1024, 1024 and 452.
        const int count = static_cast<int>(std::min<int64_t>(1024, frames - done));
        float** buffer = vorbis_analysis_buffer(&e.dsp, count);
        for (int i = 0; i < count; ++i)
            for (int c = 0; c < channels; ++c)
                buffer[c][i] = source(done + i, c);
        vorbis_analysis_wrote(&e.dsp, count);
        done += count;
        e.Drain();
    }
    // A count of zero marks the end of the stream, which lets the last blocks come out.
    vorbis_analysis_wrote(&e.dsp, 0);
    e.Drain();
    e.Flush();
    ogg_stream_clear(&e.stream);
    vorbis_block_clear(&e.block);
    vorbis_dsp_clear(&e.dsp);
    vorbis_comment_clear(&e.comment);
    vorbis_info_clear(&e.info);
    return std::move(e.out);
}
