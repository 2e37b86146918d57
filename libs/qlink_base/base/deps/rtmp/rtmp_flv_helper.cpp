#include "base/deps/rtmp/rtmp_flv_helper.h"

#include <map>

#include "base/deps/log/nub_log.h"
#include "base/deps/rtmp/rtmp_bits.h"

namespace rtmp {

namespace {

const char kStartCode[] = {0, 0, 0, 1};

const std::map<unsigned, int>& AacIndexTable() {
  static const std::map<unsigned, int> table = {
      {96000, 0}, {88200, 1}, {64000, 2}, {48000, 3}, {44100, 4}, {32000, 5},  {24000, 6},
      {22050, 7}, {16000, 8}, {12000, 9}, {11025, 10}, {8000, 11}, {7350, 12}};
  return table;
}

uint8_t Byte(const std::string& s, size_t i) { return static_cast<uint8_t>(s[i]); }

uint32_t Read32(const std::string& s, size_t i) {
  return (uint32_t(Byte(s, i)) << 24) | (uint32_t(Byte(s, i + 1)) << 16) | (uint32_t(Byte(s, i + 2)) << 8) |
         Byte(s, i + 3);
}

void Append32(std::string& out, uint32_t v) {
  out.push_back(static_cast<char>(v >> 24));
  out.push_back(static_cast<char>(v >> 16));
  out.push_back(static_cast<char>(v >> 8));
  out.push_back(static_cast<char>(v));
}

std::string First4Hex(const std::string& s) {
  static const char digits[] = "0123456789abcdef";
  std::string out;
  for (size_t i = 0; i < s.size() && i < 4; ++i) {
    if (i) out.push_back(' ');
    out.push_back(digits[Byte(s, i) >> 4]);
    out.push_back(digits[Byte(s, i) & 15]);
  }
  return out;
}

}  // namespace

int GetAacIndex(unsigned rate) {
  auto it = AacIndexTable().find(rate);
  if (it == AacIndexTable().end()) {
    NUB_LOG_WARN << "sample rate:" << rate;
    return -1;
  }
  return it->second;
}

int GetFlvIndex(unsigned rate) {
  switch (rate) {
    case 5500: return 0;
    case 11025: return 1;
    case 22000: return 2;
    case 44100: return 3;
    default:
      NUB_LOG_WARN << "sample rate:" << rate;
      return 3;
  }
}

int getAudioSpecificConfigIndex(unsigned rate) {
  if (rate == 0) return 13;
  auto it = AacIndexTable().find(rate);
  return it == AacIndexTable().end() ? -1 : it->second;
}

int GetNaluInfo(const std::string& nalu, int& type, int& startCodeLength) {
  if (nalu.empty()) {
    NUB_LOG_ERROR << "nalu is empty.";
    return -1;
  }
  if (nalu.size() < 6) {
    NUB_LOG_WARN << "nalu maybe not have start code:" << First4Hex(nalu);
    type = Byte(nalu, 0) & 31;
    return 0;
  }
  if (Byte(nalu, 0) == 0 && Byte(nalu, 1) == 0) {
    if (Byte(nalu, 2) == 1) {
      startCodeLength = 3;
      type = Byte(nalu, 3) & 31;
    } else if (Byte(nalu, 2) == 0 && Byte(nalu, 3) == 1) {
      startCodeLength = 4;
      type = Byte(nalu, 4) & 31;
    } else {
      NUB_LOG_ERROR << "error nalu start code:" << First4Hex(nalu);
      type = 0;
    }
    return 0;
  }
  type = 0;
  return 0;
}

unsigned GetSampleRate(uint8_t index) {
  static const std::map<uint8_t, unsigned> table = [] {
    std::map<uint8_t, unsigned> t;
    for (const auto& kv : AacIndexTable()) t[static_cast<uint8_t>(kv.second)] = kv.first;
    return t;
  }();
  auto it = table.find(index);
  return it == table.end() ? 0 : it->second;
}

unsigned GetFlvSampleRate(uint8_t rateField) {
  static const unsigned rates[] = {5512, 11025, 22050, 44100};
  return rates[rateField & 3];
}

void FlvHelper::AdtsInfo::init(uint16_t config) {
  profile = static_cast<uint8_t>((config >> 11) - 1);
  samplingIndex = static_cast<uint8_t>((config >> 7) & 15);
  channelConfig = static_cast<uint8_t>((config >> 3) & 15);
  NUB_LOG_DEBUG << "profile:" << int(profile) << "  sampleRate:" << int(samplingIndex)
                << "  channelCount:" << int(channelConfig);
}

int FlvHelper::FlvTagHeader::create(int tagType, unsigned size, unsigned ts) {
  if ((tagType != 8 && tagType != 9 && tagType != 18) || size == 0 || size > 0xFFFFFF) {
    NUB_LOG_ERROR << "param error. type:" << tagType << "  tagData size:" << size;
    return -1;
  }
  type = tagType;
  dataSize = size;
  timestamp = ts;
  data.assign(11, '\0');
  data[0] = static_cast<char>(tagType);
  data[1] = static_cast<char>(size >> 16);
  data[2] = static_cast<char>(size >> 8);
  data[3] = static_cast<char>(size);
  data[4] = static_cast<char>(ts >> 16);
  data[5] = static_cast<char>(ts >> 8);
  data[6] = static_cast<char>(ts);
  data[7] = static_cast<char>(ts >> 24);
  return 0;
}

FlvHelper::FlvHelper() = default;
FlvHelper::~FlvHelper() = default;

bool FlvHelper::getNalus(const char* data, unsigned size, std::vector<std::string>& out) {
  if (data == nullptr) return false;
  const unsigned char* p = reinterpret_cast<const unsigned char*>(data);
  bool found = false;
  bool started = false;
  size_t start = 0;
  size_t cur = 0;
  while (size - cur >= 4) {
    const bool three = p[cur] == 0 && p[cur + 1] == 0 && p[cur + 2] == 1;
    const bool four = p[cur] == 0 && p[cur + 1] == 0 && p[cur + 2] == 0 && p[cur + 3] == 1;
    if (three || four) {
      if (started) {
        out.emplace_back(data + start, cur - start);
        found = true;
      }
      cur += three ? 3 : 4;
      start = cur;
      started = true;
    } else {
      ++cur;
    }
  }
  if (started) {
    out.emplace_back(data + start, size - start);
    found = true;
  }
  return found;
}

bool FlvHelper::getNalus(const std::string& data, std::vector<std::string>& out) {
  return getNalus(data.data(), static_cast<unsigned>(data.size()), out);
}

int FlvHelper::getNaluType(const std::string& nalu) {
  if (nalu.empty()) {
    NUB_LOG_ERROR << "stream data is empty.";
    return -1;
  }
  return Byte(nalu, 0) & 31;
}

int FlvHelper::buildAvcSequenceHeader(std::string& out) {
  if (sps.size() < 4 || sps.size() > 0xFFFF) {
    NUB_LOG_ERROR << "sps frame error size:" << sps.size();
    return -1;
  }
  if (pps.size() > 0xFFFF) {
    NUB_LOG_ERROR << "pps frame error size:" << pps.size();
    return -1;
  }
  std::string body("\x17\x00\x00\x00\x00", 5);
  body.push_back(0x01);
  body.push_back(sps[1]);
  body.push_back(0x00);
  body.push_back(sps[3]);
  body.push_back(0x03);
  body.push_back(0x01);
  body.push_back(static_cast<char>(sps.size() >> 8));
  body.push_back(static_cast<char>(sps.size()));
  body += sps;
  body.push_back(0x01);
  body.push_back(static_cast<char>(pps.size() >> 8));
  body.push_back(static_cast<char>(pps.size()));
  body += pps;
  out = body;
  avcHeaderSent = true;
  return 0;
}

int FlvHelper::writeH264Sps(const std::string& set, unsigned, std::string& out) {
  if (set.empty()) {
    NUB_LOG_ERROR << "sps frame error. size:" << set.size();
    return -1;
  }
  if (!sps.empty()) return 1;
  sps = set;
  if (pps.empty()) return 2;
  if (buildAvcSequenceHeader(out) != 0) {
    NUB_LOG_ERROR << "mux sps pps failed.";
    return -1;
  }
  return 0;
}

int FlvHelper::writeH264Pps(const std::string& set, unsigned, std::string& out) {
  if (set.empty()) {
    NUB_LOG_ERROR << "pps frame is empty.";
    return -1;
  }
  if (!pps.empty()) return 1;
  pps = set;
  if (sps.empty()) return 2;
  if (buildAvcSequenceHeader(out) != 0) {
    NUB_LOG_WARN << "mux sps pps failed.";
    return -1;
  }
  return 0;
}

int FlvHelper::writeH264(const std::string& nalu, unsigned char naluType, unsigned, std::string& out) {
  if (nalu.empty()) {
    NUB_LOG_ERROR << "error frame.size:" << nalu.size();
    return -1;
  }
  if (!avcHeaderSent) {
    NUB_LOG_WARN << "still not have sps/pps frame.";
    return 1;
  }
  std::string body;
  writeVideoDataInfo(naluType == 5 ? 1 : 2, 1, 0, body);
  std::string unit;
  writeVideoDataLen(nalu, unit);
  out = body + unit;
  return 0;
}

int FlvHelper::writeVideoDataLen(const std::string& nalu, std::string& out) {
  out.clear();
  Append32(out, static_cast<uint32_t>(nalu.size()));
  out += nalu;
  return 0;
}

int FlvHelper::getAudioFrames(const std::string& frame, const ms::RtmpCodecInfo& info,
                              std::vector<std::string>& out) {
  if (info.codec == 20) {
    if (!aacHeaderSent) {
      if (audioTagHeader.empty()) writeAudioDataInfo(10, info.sampleRate, info.sampleBits, info.channels, audioTagHeader);
      std::string config;
      writeAacAudioSpecificConfig(info.aacObjectType,
                                  static_cast<unsigned>(getAudioSpecificConfigIndex(info.sampleRate)), info.channels,
                                  config);
      out.push_back(audioTagHeader + config);
      aacHeaderSent = true;
    }
    size_t skip = 0;
    if (frame.size() >= 3 && ((Byte(frame, 0) << 8 | Byte(frame, 1)) & 0xFFF0) == 0xFFF0 &&
        int((Byte(frame, 2) >> 2) & 0x0F) == GetAacIndex(info.sampleRate)) {
      skip = (Byte(frame, 1) & 1) ? 7 : 9;
      // A header longer than the frame is no header of it.
      if (skip > frame.size()) skip = 0;
    }
    out.push_back(audioTagHeader + std::string(1, '\x01') + frame.substr(skip));
    return 0;
  }
  if (audioTagHeader.empty())
    writeAudioDataInfo(static_cast<uint8_t>(info.codec - 10), info.sampleRate, info.sampleBits, info.channels,
                       audioTagHeader);
  out.push_back(audioTagHeader + frame);
  return 0;
}

int FlvHelper::writeAacAudioSpecificConfig(uint8_t objectType, unsigned samplingIndex, uint8_t channelConfig,
                                           std::string& out) {
  if ((samplingIndex & 0xFF) == 0 && objectType == 0 && channelConfig == 0) {
    out.assign(1, '\0');
    return 0;
  }
  unsigned char bytes[2] = {0, 0};
  BitsBuffer bits;
  bits.data = bytes;
  bits.size = 2;
  BitsWrite(&bits, 5, objectType);
  BitsWrite(&bits, 4, samplingIndex);
  BitsWrite(&bits, 4, channelConfig);
  BitsWrite(&bits, 3, 0);
  out.assign(1, '\0');
  out.append(reinterpret_cast<const char*>(bytes), 2);
  return 0;
}

int FlvHelper::writeVideoDataInfo(uint8_t frameType, uint8_t avcPacketType, unsigned, std::string& out) {
  out.clear();
  out.push_back(static_cast<char>((frameType << 4) | 7));
  out.push_back(static_cast<char>(avcPacketType));
  out.append(3, '\0');
  return 0;
}

int FlvHelper::writeAudioDataInfo(uint8_t soundFormat, unsigned sampleRate, uint8_t sampleBits, uint8_t channels,
                                  std::string& out) {
  unsigned char byte = 0;
  BitsBuffer bits;
  bits.data = &byte;
  bits.size = 1;
  BitsWrite(&bits, 4, soundFormat);
  BitsWrite(&bits, 2, static_cast<uint64_t>(GetFlvIndex(sampleRate)));
  BitsWrite(&bits, 1, sampleBits == 16 ? 1 : 0);
  BitsWrite(&bits, 1, channels == 2 ? 1 : 0);
  out.assign(1, static_cast<char>(byte));
  return 0;
}

int FlvHelper::writeFlvHeader(uint8_t version, bool hasAudio, bool hasVideo, std::string& out) {
  out = "FLV";
  out.push_back(static_cast<char>(version));
  out.push_back(static_cast<char>((hasAudio ? 0x04 : 0) | (hasVideo ? 0x01 : 0)));
  Append32(out, version == 1 ? 9 : 0);
  return 0;
}

int FlvHelper::writeFlvPreviousTagSize(unsigned size, std::string& tag) {
  std::string prefix;
  Append32(prefix, size);
  tag.insert(0, prefix);
  return 0;
}

int FlvHelper::appendFileTag(int type, const std::string& body, unsigned timestamp,
                             std::vector<std::string>& out) {
  FlvTagHeader header;
  if (header.create(type, static_cast<unsigned>(body.size()), timestamp) != 0) return -1;
  if (type == 9)
    videoSeen = true;
  else
    audioSeen = true;
  const std::string tag = header.data + body;
  if (flvHeader.empty() && pendingTag.empty()) {
    NUB_LOG_DEBUG << "need more data to set flv audio/video flag.";
    previousTagSize = static_cast<uint32_t>(tag.size());
    pendingTag = std::string(4, '\0') + tag;
    return 0;
  }
  if (flvHeader.empty()) {
    writeFlvHeader(1, audioSeen, videoSeen, flvHeader);
    out.push_back(flvHeader + pendingTag);
  }
  std::string entry = tag;
  writeFlvPreviousTagSize(previousTagSize, entry);
  out.push_back(entry);
  previousTagSize = static_cast<uint32_t>(tag.size());
  return 0;
}

int FlvHelper::readVideoTag(const std::string& body, unsigned timestamp, std::vector<std::string>& out) {
  return appendFileTag(9, body, timestamp, out);
}

int FlvHelper::readAudioTag(const std::string& body, unsigned timestamp, std::vector<std::string>& out) {
  return appendFileTag(8, body, timestamp, out);
}

int FlvHelper::readTagTimestamp(const std::string& tag, unsigned& timestamp) {
  if (tag.size() < 8) return -1;
  timestamp = (uint32_t(Byte(tag, 4)) << 16 | uint32_t(Byte(tag, 5)) << 8 | Byte(tag, 6)) |
              (uint32_t(Byte(tag, 7)) << 24);
  return 0;
}

int FlvHelper::getTagType(const std::string& tag, uint8_t) {
  if (tag.size() <= 11) {
    NUB_LOG_ERROR << "error tag size:" << tag.size();
    return -1;
  }
  return 0;
}

int FlvHelper::writeAudioTag(const std::string&, std::string&) { return 0; }

// ---- reading ----

int FlvHelper::readLengthPrefixed(const std::string& data, size_t offset, bool keepParameterSets,
                                  std::vector<std::string>& out) {
  size_t pos = offset;
  while (data.size() - pos >= 5) {
    const uint32_t len = Read32(data, pos);
    pos += 4;
    const size_t left = data.size() - pos;
    if (len > left) {
      NUB_LOG_WARN << "stream left:" << left << " nalu len:" << len;
      return -1;
    }
    // An empty unit carries nothing to hand on.
    if (len == 0) continue;
    std::string unit(kStartCode, 4);
    unit.append(data, pos, len);
    pos += len;
    const int type = Byte(unit, 4) & 31;
    if (keepParameterSets && type == 7) {
      sps = unit;
    } else if (keepParameterSets && type == 8) {
      pps = unit;
    } else {
      out.push_back(unit);
    }
  }
  if (data.size() > pos)
    NUB_LOG_WARN << "some error happened. parse video stream left " << (data.size() - pos) << " bytes.";
  return 0;
}

int FlvHelper::readVideoFrame(const std::string& body, ms::RtmpCodecInfo& info, std::vector<std::string>& frames) {
  if (body.size() < 6) return -1;
  const uint8_t frameType = Byte(body, 0) >> 4;
  const uint8_t codecId = Byte(body, 0) & 15;
  const uint8_t avcPacketType = Byte(body, 1);
  if (!videoSeen) recvVideoCodec = codecId;
  NUB_LOG_DEBUG << "frameType:" << int(frameType) << " videoType:" << int(codecId)
                << "  avcPacketType:" << int(avcPacketType);
  if (codecId != 7) {
    NUB_LOG_WARN << "not support video type:" << int(codecId);
  } else {
    info.sampleRate = 90000;
    if (avcPacketType == 1) {
      if (readLengthPrefixed(body, 5, true, frames) != 0) return -1;
    } else if (avcPacketType == 0) {
      std::string newSps, newPps;
      if (readSpsPps(body.substr(5), newSps, newPps) != 0) {
        NUB_LOG_WARN << "get sps pps error.";
      } else {
        sps = newSps;
        pps = newPps;
        frames.push_back(sps);
        frames.push_back(pps);
      }
    }
  }
  videoSeen = true;
  info.codec = recvVideoCodec;
  return 0;
}

int FlvHelper::readSpsPps(const std::string& record, std::string& spsOut, std::string& ppsOut) {
  if (record.size() < 14) {
    NUB_LOG_ERROR << "get sps pps failed. video data less than 13 bytes.";
    return -1;
  }
  size_t pos = 6;
  const int16_t spsLen = static_cast<int16_t>(Byte(record, pos) << 8 | Byte(record, pos + 1));
  pos += 2;
  if (spsLen < 0 || size_t(spsLen) > record.size() - pos) {
    NUB_LOG_WARN << "video data not enough to get sps. spsLen:" << spsLen;
    return -1;
  }
  spsOut.assign(kStartCode, 4);
  spsOut.append(record, pos, size_t(spsLen));
  pos += size_t(spsLen);
  if (record.size() - pos < 3) {
    NUB_LOG_WARN << "video data not enough to get pps.";
    return -1;
  }
  pos += 1;
  const int16_t ppsLen = static_cast<int16_t>(Byte(record, pos) << 8 | Byte(record, pos + 1));
  pos += 2;
  if (ppsLen < 0 || size_t(ppsLen) > record.size() - pos) {
    NUB_LOG_WARN << "video data not enough to get pps. ppsLen:" << ppsLen;
    return -1;
  }
  ppsOut.assign(kStartCode, 4);
  ppsOut.append(record, pos, size_t(ppsLen));
  return 0;
}

int FlvHelper::readVideoNalu(const std::string& data, std::vector<std::string>& nalus) {
  if (data.size() < 6) return -1;
  return readLengthPrefixed(data, 0, false, nalus);
}

int FlvHelper::writeAacHeader(uint8_t profile, uint8_t samplingIndex, uint8_t channelConfig,
                              unsigned payloadLength, std::string& out) {
  if (payloadLength == 0 || payloadLength + 7 > 0x1FFF) {
    NUB_LOG_ERROR << "add aac header failed. param error.";
    return -1;
  }
  unsigned char bytes[7] = {0};
  BitsBuffer bits;
  bits.data = bytes;
  bits.size = 7;
  BitsWrite(&bits, 12, 0xFFF);
  BitsWrite(&bits, 1, 0);
  BitsWrite(&bits, 2, 0);
  BitsWrite(&bits, 1, 1);
  BitsWrite(&bits, 2, profile & 3);
  BitsWrite(&bits, 4, samplingIndex & 15);
  BitsWrite(&bits, 1, 0);
  BitsWrite(&bits, 3, channelConfig & 7);
  BitsWrite(&bits, 4, 0);
  BitsWrite(&bits, 13, payloadLength + 7);
  BitsWrite(&bits, 11, 0x7FF);
  BitsWrite(&bits, 2, 0);
  out.assign(reinterpret_cast<const char*>(bytes), 7);
  return 0;
}

int FlvHelper::readVideoDataInfo(const std::string& body, uint8_t& frameType, uint8_t& codecId,
                                 uint8_t& avcPacketType) {
  if (body.size() < 3) return -1;
  frameType = Byte(body, 0) >> 4;
  codecId = Byte(body, 0) & 15;
  avcPacketType = Byte(body, 1);
  return 0;
}

int FlvHelper::readAudioDataInfo(const std::string& body, uint8_t& format, uint8_t& rate, uint8_t& size,
                                 uint8_t& type) {
  if (body.size() < 2) return -1;
  format = Byte(body, 0) & 0xF0;
  rate = Byte(body, 0) & 0x0C;
  size = Byte(body, 0) & 0x02;
  type = Byte(body, 0) & 0x01;
  return 0;
}

void FlvHelper::fillAudioInfo(ms::RtmpCodecInfo& info) const {
  info.codec = recvSoundFormat;
  info.channels = recvChannelFlag == 1 ? 2 : 1;
  info.sampleBits = recvSampleSizeFlag == 1 ? 16 : 8;
  if (recvSoundFormat == 10) {
    info.sampleRate = GetSampleRate(adts.samplingIndex);
    info.aacObjectType = static_cast<uint8_t>(adts.profile + 1);
  } else {
    // The FLV rate field (kept masked) names 5.5, 11, 22 or 44 kHz.
    info.sampleRate = GetFlvSampleRate(static_cast<uint8_t>(recvRateBits >> 2));
  }
}

int FlvHelper::readAudioFrame(const std::string& body, ms::RtmpCodecInfo& info, std::vector<std::string>& frames) {
  if (body.size() < 2) return -1;
  std::string frame;
  if (!audioSeen) {
    const uint8_t flags = Byte(body, 0);
    recvSoundFormat = flags >> 4;
    recvRateBits = flags & 0x0C;
    recvSampleSizeFlag = (flags >> 1) & 1;
    recvChannelFlag = flags & 1;
    if (recvSoundFormat != 10) {
      frame = body.substr(1);
    } else {
      const uint8_t packetType = Byte(body, 1);
      if (packetType == 1) {
        if (body.size() < 3) {
          NUB_LOG_ERROR << "invalid audio data, size:" << body.size();
          return -1;
        }
        if (writeAacHeader(adts.profile, adts.samplingIndex, adts.channelConfig,
                           static_cast<unsigned>(body.size() - 2), frame) != 0)
          return -1;
        frame.append(body, 2, std::string::npos);
      } else if (packetType == 0) {
        if (body.size() < 4) {
          NUB_LOG_ERROR << "get aac sequence header error.";
          return -1;
        }
        adts.init(static_cast<uint16_t>(Byte(body, 2) << 8 | Byte(body, 3)));
        audioSeen = true;
        return 0;
      } else {
        NUB_LOG_ERROR << "audio flag error. flag:" << int(packetType);
        return -1;
      }
    }
  } else if (recvSoundFormat == 7) {
    frame = body.substr(1);
  } else if (recvSoundFormat == 10) {
    if (writeAacHeader(adts.profile, adts.samplingIndex, adts.channelConfig, static_cast<unsigned>(body.size() - 2),
                       frame) != 0)
      return -1;
    frame.append(body, 2, std::string::npos);
  } else {
    NUB_LOG_ERROR << "not support audio type:" << int(recvSoundFormat);
    return -1;
  }
  frames.push_back(frame);
  fillAudioInfo(info);
  audioSeen = true;
  return 0;
}

}  // namespace rtmp
