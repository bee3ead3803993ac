#include "trakrender/video_writer.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/opt.h>
#include <libswscale/swscale.h>
}

#include <new>
#include <vector>

#include "platform/signal_cleanup.h"

struct VideoEncoder {
  AVFormatContext* format = nullptr;
  AVCodecContext* codec = nullptr;
  AVStream* stream = nullptr;
  SwsContext* scaler = nullptr;
  AVFrame* frame = nullptr;  // the yuv420p picture the encoder takes
  AVPacket* packet = nullptr;
  std::vector<uint8_t> rgb;  // the frame in colours, 3 bytes a pixel
  int width = 0;             // even
  int height = 0;
  int64_t nextFrame = 0;     // the next frame's time, in frames from the first
};

void VideoEncoderEnd::operator()(VideoEncoder* encoder) const {
  sws_freeContext(encoder->scaler);
  av_frame_free(&encoder->frame);
  av_packet_free(&encoder->packet);
  avcodec_free_context(&encoder->codec);
  if (encoder->format != nullptr) {
    avio_closep(&encoder->format->pb);
    avformat_free_context(encoder->format);
  }
  delete encoder;
}

namespace {

struct EncoderOption {
  const char* name;
  const char* value;
};

// Each format: FFmpeg's muxer and encoder, and the encoder's settings. H.264
// in the High profile, which every browser and phone decodes, its level the
// lowest that fits the size and rate (3.1 for 1024 x 768 at 30 a second);
// VP9 at constant quality, at a speed that keeps a replay's encoding within
// seconds. Both keep the thin lines of a route sharp.
struct FormatRow {
  VideoFormat format;
  const char* muxer;
  const char* encoder;
  EncoderOption options[4];
};
constexpr FormatRow kFormats[] = {
    {VideoFormat::Mp4, "mp4", "libx264", {{"preset", "medium"}, {"crf", "20"}, {"profile", "high"}, {}}},
    {VideoFormat::WebM,
     "webm",
     "libvpx-vp9",
     {{"deadline", "good"}, {"cpu-used", "4"}, {"row-mt", "1"}, {"crf", "32"}}},
};

const FormatRow& RowOf(VideoFormat format) {
  for (const FormatRow& row : kFormats)
    if (row.format == format) return row;
  return kFormats[0];
}

bool Failed(int error, std::string* whyNot) {
  char text[AV_ERROR_MAX_STRING_SIZE] = {};
  av_strerror(error, text, sizeof text);
  *whyNot = text;
  return false;
}

bool FailedWith(const std::string& text, std::string* whyNot) {
  *whyNot = text;
  return false;
}

// Writes every packet the encoder has ready, each one frame long.
bool WritePackets(VideoEncoder& e, std::string* whyNot) {
  for (;;) {
    const int received = avcodec_receive_packet(e.codec, e.packet);
    if (received == AVERROR(EAGAIN) || received == AVERROR_EOF) return true;
    if (received < 0) return Failed(received, whyNot);
    e.packet->duration = 1;
    av_packet_rescale_ts(e.packet, e.codec->time_base, e.stream->time_base);
    e.packet->stream_index = e.stream->index;
    const int written = av_interleaved_write_frame(e.format, e.packet);
    if (written < 0) return Failed(written, whyNot);
  }
}

// Hands a frame (null: the end) to the encoder. The encoders start their
// threads here and when they open, with the ending signals held, so a signal
// comes to the main thread, whose handler removes the file.
bool Encode(VideoEncoder& e, const AVFrame* frame, std::string* whyNot) {
  int sent = 0;
  {
    EndingSignalsHeld held;
    sent = avcodec_send_frame(e.codec, frame);
  }
  return (sent >= 0 || Failed(sent, whyNot)) && WritePackets(e, whyNot);
}

bool OpenEncoder(VideoEncoder& e, const FormatRow& row, int framesPerSecond, std::string* whyNot) {
  const AVCodec* codec = avcodec_find_encoder_by_name(row.encoder);
  if (codec == nullptr) return FailedWith(std::string("FFmpeg has no encoder ") + row.encoder, whyNot);
  e.codec = avcodec_alloc_context3(codec);
  if (e.codec == nullptr) return FailedWith("out of memory", whyNot);
  e.codec->width = e.width;
  e.codec->height = e.height;
  e.codec->sample_aspect_ratio = AVRational{1, 1};
  e.codec->time_base = AVRational{1, framesPerSecond};
  e.codec->framerate = AVRational{framesPerSecond, 1};
  e.codec->pix_fmt = AV_PIX_FMT_YUV420P;
  e.codec->thread_count = 0;  // as many as the machine has cores
  e.codec->bit_rate = 0;  // constant quality
  e.codec->color_range = AVCOL_RANGE_MPEG;
  e.codec->colorspace = AVCOL_SPC_BT709;
  e.codec->color_primaries = AVCOL_PRI_BT709;
  e.codec->color_trc = AVCOL_TRC_BT709;
  if (e.format->oformat->flags & AVFMT_GLOBALHEADER) e.codec->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
  for (const EncoderOption& option : row.options) {
    if (option.name == nullptr) continue;
    const int set = av_opt_set(e.codec->priv_data, option.name, option.value, 0);
    if (set < 0) return Failed(set, whyNot);
  }
  int opened = 0;
  {
    EndingSignalsHeld held;
    opened = avcodec_open2(e.codec, codec, nullptr);
  }
  if (opened < 0) return Failed(opened, whyNot);

  e.stream = avformat_new_stream(e.format, nullptr);
  if (e.stream == nullptr) return FailedWith("out of memory", whyNot);
  e.stream->time_base = e.codec->time_base;
  e.stream->avg_frame_rate = e.codec->framerate;
  const int copied = avcodec_parameters_from_context(e.stream->codecpar, e.codec);
  return copied >= 0 || Failed(copied, whyNot);
}

// The colours to yuv420p: full-range RGB to limited-range BT.709, the
// colours of a pixel taken whole before the chroma is halved.
bool OpenScaler(VideoEncoder& e, std::string* whyNot) {
  e.scaler = sws_getContext(e.width, e.height, AV_PIX_FMT_RGB24, e.width, e.height, AV_PIX_FMT_YUV420P,
                            SWS_BICUBIC | SWS_ACCURATE_RND | SWS_FULL_CHR_H_INP, nullptr, nullptr, nullptr);
  if (e.scaler == nullptr) return FailedWith("cannot convert the frames to yuv420p", whyNot);
  if (sws_setColorspaceDetails(e.scaler, sws_getCoefficients(SWS_CS_DEFAULT), 1, sws_getCoefficients(SWS_CS_ITU709),
                               0, 0, 1 << 16, 1 << 16) < 0)
    return FailedWith("cannot convert the frames to BT.709", whyNot);
  e.frame = av_frame_alloc();
  e.packet = av_packet_alloc();
  if (e.frame == nullptr || e.packet == nullptr) return FailedWith("out of memory", whyNot);
  e.frame->format = AV_PIX_FMT_YUV420P;
  e.frame->width = e.width;
  e.frame->height = e.height;
  e.frame->color_range = e.codec->color_range;
  e.frame->colorspace = e.codec->colorspace;
  e.frame->color_primaries = e.codec->color_primaries;
  e.frame->color_trc = e.codec->color_trc;
  const int allocated = av_frame_get_buffer(e.frame, 0);
  if (allocated < 0) return Failed(allocated, whyNot);
  e.rgb.resize(static_cast<std::size_t>(e.width) * e.height * 3);
  return true;
}

bool OpenFile(VideoEncoder& e, const FormatRow& row, std::string* whyNot) {
  const int opened = avio_open(&e.format->pb, e.format->url, AVIO_FLAG_WRITE);
  if (opened < 0) return Failed(opened, whyNot);
  AVDictionary* muxerOptions = nullptr;
  if (row.format == VideoFormat::Mp4 && av_dict_set(&muxerOptions, "movflags", "+faststart", 0) < 0)
    return FailedWith("out of memory", whyNot);
  const int written = avformat_write_header(e.format, &muxerOptions);
  const int unused = av_dict_count(muxerOptions);
  av_dict_free(&muxerOptions);
  if (written < 0) return Failed(written, whyNot);
  return unused == 0 || FailedWith("FFmpeg's muxer took not every setting", whyNot);
}

}  // namespace

bool StartVideo(const std::string& path, VideoFormat format, int width, int height, int framesPerSecond,
                VideoOutput& out, std::string* whyNot) {
  // FFmpeg's own messages would come on standard error beside ours.
  av_log_set_level(AV_LOG_QUIET);
  const FormatRow& row = RowOf(format);
  out.encoder.reset(new (std::nothrow) VideoEncoder);
  if (out.encoder == nullptr) return FailedWith("out of memory", whyNot);
  VideoEncoder& e = *out.encoder;
  e.width = width & ~1;
  e.height = height & ~1;
  if (e.width == 0 || e.height == 0) return FailedWith("a frame too small for a video", whyNot);
  // "file:" takes the rest of the name as it is, whatever it holds.
  const std::string url = "file:" + path;
  const int allocated = avformat_alloc_output_context2(&e.format, nullptr, row.muxer, url.c_str());
  if (allocated < 0) return Failed(allocated, whyNot);
  return OpenEncoder(e, row, framesPerSecond, whyNot) && OpenScaler(e, whyNot) && OpenFile(e, row, whyNot);
}

bool AddVideoFrame(VideoOutput& out, const Picture& frame, const uint8_t rgb8[kPaletteBytes], int copies,
                   std::string* whyNot) {
  VideoEncoder& e = *out.encoder;
  // The encoder may still hold the picture it was given last.
  const int writable = av_frame_make_writable(e.frame);
  if (writable < 0) return Failed(writable, whyNot);
  for (int y = 0; y < e.height; ++y) {
    const uint8_t* index = &frame.pixels[static_cast<std::size_t>(y) * frame.width];
    uint8_t* colour = &e.rgb[static_cast<std::size_t>(y) * e.width * 3];
    for (int x = 0; x < e.width; ++x, colour += 3) {
      const uint8_t* entry = rgb8 + 3 * index[x];
      colour[0] = entry[0];
      colour[1] = entry[1];
      colour[2] = entry[2];
    }
  }
  const uint8_t* planes[1] = {e.rgb.data()};
  const int strides[1] = {e.width * 3};
  if (sws_scale(e.scaler, planes, strides, 0, e.height, e.frame->data, e.frame->linesize) != e.height)
    return FailedWith("cannot convert a frame to yuv420p", whyNot);
  for (int copy = 0; copy < copies; ++copy) {
    e.frame->pts = e.nextFrame++;
    if (!Encode(e, e.frame, whyNot)) return false;
  }
  return true;
}

bool FinishVideo(VideoOutput& out, std::string* whyNot) {
  VideoEncoder& e = *out.encoder;
  if (!Encode(e, nullptr, whyNot)) return false;
  const int ended = av_write_trailer(e.format);
  if (ended < 0) return Failed(ended, whyNot);
  // What is still buffered, written and checked: closing reports no error.
  avio_flush(e.format->pb);
  if (e.format->pb->error < 0) return Failed(e.format->pb->error, whyNot);
  const int closed = avio_closep(&e.format->pb);
  if (closed < 0) return Failed(closed, whyNot);
  out.encoder.reset();
  return true;
}

void AbandonVideo(VideoOutput& out) { out.encoder.reset(); }
