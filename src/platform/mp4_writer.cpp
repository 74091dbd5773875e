/*
 * Encodes NV12 pictures with libx264 and writes them into an MP4 through a custom I/O context
 * bound to a descriptor from createFileForWriting, so no file name ever reaches the library. The
 * constructor builds, in order, the file, the format context and its buffer, the encoder and
 * stream, writes the header, then makes one reusable frame and packet. write copies each picture
 * into that frame and drains finished packets, and finish flushes the encoder, writes the trailer,
 * syncs and closes. Every object lives in State, whose destructor frees whatever was made, so a
 * throw at any step releases everything.
 */
#include "platform/mp4_writer.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/log.h>
#include <libavutil/opt.h>
}

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <mutex>

#include "platform/capture_error.h"
#include "platform/files.h"

namespace dv {

namespace {

// Also the encoder's time base: one tick is one frame, so a frame index serves directly as its
// timestamp.
constexpr int framesPerSecond = 30;
constexpr int64_t bitRate = 6'500'000;
// The I/O context owns this buffer once created.
constexpr int ioBufferSize = 1 << 16;

// Turns a libav status into the capture error named by step through resultFromStatus and checkHr.
void check(int status, const char* step) { checkHr(resultFromStatus(status), step); }

// For allocations that report failure only as null, so no specific reason exists.
void checkMade(const void* made, const char* step) {
    if (!made) checkHr(genericFailureCode, step);
}

// The library's messages (encoder statistics, warnings) are not for the
// player: failures reach the caller as capture errors instead.
void silenceLibraryLog() {
    static std::once_flag once;
    // The log level is process-wide; call_once sets it once even when writers are built on several
    // threads.
    std::call_once(once, [] { av_log_set_level(AV_LOG_QUIET); });
}

}

struct Mp4Writer::State {
    int fd = -1;
    int width = 0;
    int height = 0;
    AVFormatContext* format = nullptr;
    AVIOContext* io = nullptr;
    AVCodecContext* codec = nullptr;
    AVStream* stream = nullptr;
    AVFrame* frame = nullptr;
    AVPacket* packet = nullptr;

    ~State() {
        // The buffer is freed through io->buffer rather than the pointer from the constructor,
        // since libav may replace it; fd is -1 after finish, so it is never closed twice.
        av_packet_free(&packet);
        av_frame_free(&frame);
        avcodec_free_context(&codec);
        if (io) {
            av_freep(&io->buffer);
            avio_context_free(&io);
        }
        avformat_free_context(format);
        if (fd >= 0) ::close(fd);
    }

    // The file is written through our own descriptor rather than a URL, so a
    // folder name can never be taken for a protocol or an address.
    static int writeFile(void* opaque, uint8_t* data, int size) {
        State* s = static_cast<State*>(opaque);
        // Loops over short writes and retries EINTR; a zero-byte write becomes EIO so the loop
        // cannot spin.
        int left = size;
        while (left > 0) {
            ssize_t n = ::write(s->fd, data, size_t(left));
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) return AVERROR(n < 0 ? errno : EIO);
            data += n;
            left -= int(n);
        }
        return size;
    }

    static int64_t seekFile(void* opaque, int64_t offset, int whence) {
        State* s = static_cast<State*>(opaque);
        // AVSEEK_SIZE asks for the file's size, not a move.
        if (whence & AVSEEK_SIZE) {
            struct stat st {};
            if (::fstat(s->fd, &st) != 0) return AVERROR(errno);
            return st.st_size;
        }
        // The AVSEEK_FORCE bit is cleared so lseek gets a plain SEEK_SET, SEEK_CUR or SEEK_END.
        off_t at = ::lseek(s->fd, off_t(offset), whence & ~AVSEEK_FORCE);
        if (at < 0) return AVERROR(errno);
        return at;
    }

    // Hands every packet the encoder has ready to the file.
    void drain(const char* step) {
        for (;;) {
            int r = avcodec_receive_packet(codec, packet);
            // EAGAIN means the encoder wants more input; EOF means it has been fully flushed.
            if (r == AVERROR(EAGAIN) || r == AVERROR_EOF) return;
            check(r, step);
            if (packet->duration == 0) packet->duration = 1;
            // The muxer may change the stream's time base when the header is written, so
            // timestamps move from 1/30 s ticks to it: if it chose 1/15360, pts 3 becomes 1536.
            av_packet_rescale_ts(packet, codec->time_base, stream->time_base);
            packet->stream_index = stream->index;
            check(av_interleaved_write_frame(format, packet), step);
        }
    }
};

Mp4Writer::Mp4Writer(const std::filesystem::path& path, int width, int height) : state(std::make_unique<State>()) {
    silenceLibraryLog();
    State& s = *state;
    s.width = width;
    s.height = height;
    // Opened first; if a later step throws, the destructor closes it and the partial file stays
    // for the caller.
    s.fd = createFileForWriting(path);
    if (s.fd < 0) throwErrnoCaptureError("Criar arquivo MP4");
    check(avformat_alloc_output_context2(&s.format, nullptr, "mp4", nullptr), "Criar arquivo MP4");
    checkMade(s.format, "Criar arquivo MP4");
    auto* buffer = static_cast<unsigned char*>(av_malloc(ioBufferSize));
    checkMade(buffer, "Criar arquivo MP4");
    // Write-only with no read callback; &s stays valid because State lives on the heap behind the
    // unique_ptr.
    s.io = avio_alloc_context(buffer, ioBufferSize, 1, &s, nullptr, State::writeFile, State::seekFile);
    // On failure no context owns the buffer yet, so it is freed here.
    if (!s.io) av_free(buffer);
    checkMade(s.io, "Criar arquivo MP4");
    s.format->pb = s.io;
    // Marks pb as the caller's, so the library never closes it; the destructor frees it.
    s.format->flags |= AVFMT_FLAG_CUSTOM_IO;

    const AVCodec* encoder = avcodec_find_encoder_by_name("libx264");
    checkMade(encoder, "Definir codec");
    s.stream = avformat_new_stream(s.format, nullptr);
    checkMade(s.stream, "Abrir faixa H.264");
    s.codec = avcodec_alloc_context3(encoder);
    checkMade(s.codec, "Criar formato de video");
    AVCodecContext& c = *s.codec;
    c.width = width;
    c.height = height;
    c.pix_fmt = AV_PIX_FMT_NV12;
    c.time_base = AVRational{1, framesPerSecond};
    c.framerate = AVRational{framesPerSecond, 1};
    c.sample_aspect_ratio = AVRational{1, 1};
    c.field_order = AV_FIELD_PROGRESSIVE;
    c.bit_rate = bitRate;
    c.color_range = AVCOL_RANGE_MPEG;
    c.colorspace = AVCOL_SPC_BT709;
    c.color_primaries = AVCOL_PRI_BT709;
    c.color_trc = AVCOL_TRC_BT709;
    // MP4 keeps the stream headers in the codec's extradata instead of repeating them in the
    // stream.
    if (s.format->oformat->flags & AVFMT_GLOBALHEADER) c.flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    // A fast preset keeps the encoder ahead of 30 frames a second on a small
    // machine; the bit rate sets the quality.
    check(av_opt_set(c.priv_data, "preset", "veryfast", 0), "Configurar encoder de video");
    check(avcodec_open2(s.codec, encoder, nullptr), "Configurar encoder de video");
    // Copied after avcodec_open2, which fills the extradata.
    check(avcodec_parameters_from_context(s.stream->codecpar, s.codec), "Abrir faixa H.264");
    s.stream->time_base = c.time_base;
    s.stream->avg_frame_rate = c.framerate;
    s.stream->sample_aspect_ratio = c.sample_aspect_ratio;
    check(avformat_write_header(s.format, nullptr), "Iniciar MP4");

    s.frame = av_frame_alloc();
    checkMade(s.frame, "Criar buffer de video");
    s.frame->format = AV_PIX_FMT_NV12;
    s.frame->width = width;
    s.frame->height = height;
    // Alignment 0 lets libav choose, so linesize may exceed width; write copies row by row for
    // that reason.
    check(av_frame_get_buffer(s.frame, 0), "Criar buffer de video");
    s.packet = av_packet_alloc();
    checkMade(s.packet, "Criar quadro de video");
}

Mp4Writer::~Mp4Writer() = default;

void Mp4Writer::write(const uint8_t* nv12, int64_t frameIndex) {
    State& s = *state;
    // The encoder may still hold the previous picture's buffer.
    check(av_frame_make_writable(s.frame), "Abrir buffer de video");
    const size_t w = size_t(s.width);
    for (int y = 0; y < s.height; ++y)
        std::memcpy(s.frame->data[0] + size_t(y) * size_t(s.frame->linesize[0]), nv12 + size_t(y) * w, w);
    // Chroma starts after width x height luma bytes and has height / 2 rows of width bytes: at
    // 1920x1080 it starts at byte 2,073,600 and spans 540 rows.
    const uint8_t* chroma = nv12 + w * size_t(s.height);
    for (int y = 0; y < s.height / 2; ++y)
        std::memcpy(s.frame->data[1] + size_t(y) * size_t(s.frame->linesize[1]), chroma + size_t(y) * w, w);
    // In 1/30 s ticks, so a gap in frameIndex becomes a gap in time.
    s.frame->pts = frameIndex;
    check(avcodec_send_frame(s.codec, s.frame), "Gravar quadro MP4");
    s.drain("Gravar quadro MP4");
}

void Mp4Writer::finish() {
    State& s = *state;
    const char* step = "Finalizar arquivo MP4";
    // A null frame puts the encoder into draining, so drain collects every buffered packet until
    // EOF.
    check(avcodec_send_frame(s.codec, nullptr), step);
    s.drain(step);
    check(av_write_trailer(s.format), step);
    avio_flush(s.io);
    // avio_flush returns nothing; a writeFile failure is kept in io->error and checked here.
    check(s.io->error, step);
    int fd = s.fd;
    // Cleared before fsync and close so the destructor never closes the descriptor again, even
    // after a throw.
    s.fd = -1;
    if (::fsync(fd) != 0) {
        // Saved before close, which may change errno.
        int e = errno;
        ::close(fd);
        checkHr(resultFromErrno(e), step);
    }
    // close can report a delayed write error.
    if (::close(fd) != 0) throwErrnoCaptureError(step);
}

}
