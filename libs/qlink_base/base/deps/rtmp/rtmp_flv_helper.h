// FLV tag bodies both ways: raw H.264 (Annex B) and AAC / other audio frames
// into video and audio tag bodies, tag headers and an FLV file byte stream;
// and received tag bodies back into Annex-B NAL units and ADTS frames.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "base/deps/rtmp/rtmp_client.h"

namespace rtmp {

// AAC sampling frequency index of a rate, or -1 (with a warning).
int GetAacIndex(unsigned rate);
// FLV audio rate field of a rate; 3 (with a warning) for a rate not listed.
int GetFlvIndex(unsigned rate);
// As GetAacIndex, and 0 gives 13; -1 without a warning.
int getAudioSpecificConfigIndex(unsigned rate);
// Type and start-code length of a unit that may start with a start code.
int GetNaluInfo(const std::string& nalu, int& type, int& startCodeLength);
// Rate of an AAC sampling frequency index, 0 for an unknown index.
unsigned GetSampleRate(uint8_t index);
// Rate in Hz of the FLV audio rate field (0 to 3).
unsigned GetFlvSampleRate(uint8_t rateField);

class FlvHelper {
 public:
  struct AdtsInfo {
    uint8_t profile = 0xFF;
    uint8_t samplingIndex = 0xFF;
    uint8_t channelConfig = 0xFF;
    // From the two bytes of an AudioSpecificConfig.
    void init(uint16_t config);
  };

  struct FlvTagHeader {
    int type = 0;
    uint32_t dataSize = 0;
    uint32_t timestamp = 0;
    std::string data;  // the 11 header bytes
    int create(int type, unsigned dataSize, unsigned timestamp);
  };

  FlvHelper();
  virtual ~FlvHelper();

  // Sending side.
  bool getNalus(const char* data, unsigned size, std::vector<std::string>& out);
  bool getNalus(const std::string& data, std::vector<std::string>& out);
  int getNaluType(const std::string& nalu);
  int writeH264Sps(const std::string& sps, unsigned timestamp, std::string& out);
  int writeH264Pps(const std::string& pps, unsigned timestamp, std::string& out);
  int writeH264(const std::string& nalu, unsigned char naluType, unsigned timestamp, std::string& out);
  int writeVideoDataLen(const std::string& nalu, std::string& out);
  int getAudioFrames(const std::string& frame, const ms::RtmpCodecInfo& info, std::vector<std::string>& out);
  int writeAacAudioSpecificConfig(uint8_t objectType, unsigned samplingIndex, uint8_t channelConfig,
                                  std::string& out);
  int writeVideoDataInfo(uint8_t frameType, uint8_t avcPacketType, unsigned compositionTime, std::string& out);
  int writeAudioDataInfo(uint8_t soundFormat, unsigned sampleRate, uint8_t sampleBits, uint8_t channels,
                         std::string& out);
  int writeFlvHeader(uint8_t version, bool hasAudio, bool hasVideo, std::string& out);
  int writeFlvPreviousTagSize(unsigned size, std::string& tag);
  int readVideoTag(const std::string& body, unsigned timestamp, std::vector<std::string>& out);
  int readAudioTag(const std::string& body, unsigned timestamp, std::vector<std::string>& out);
  int readTagTimestamp(const std::string& tag, unsigned& timestamp);
  int getTagType(const std::string& tag, uint8_t type);
  int writeAudioTag(const std::string& in, std::string& out);

  // Receiving side.
  int readVideoFrame(const std::string& body, ms::RtmpCodecInfo& info, std::vector<std::string>& frames);
  int readAudioFrame(const std::string& body, ms::RtmpCodecInfo& info, std::vector<std::string>& frames);
  int readSpsPps(const std::string& record, std::string& sps, std::string& pps);
  int readVideoNalu(const std::string& data, std::vector<std::string>& nalus);
  // A 7-byte ADTS header; channelConfig is written as given (1 mono, 2 stereo, ...).
  int writeAacHeader(uint8_t profile, uint8_t samplingIndex, uint8_t channelConfig, unsigned payloadLength,
                     std::string& out);
  int readVideoDataInfo(const std::string& body, uint8_t& frameType, uint8_t& codecId, uint8_t& avcPacketType);
  int readAudioDataInfo(const std::string& body, uint8_t& format, uint8_t& rate, uint8_t& size, uint8_t& type);

  bool avcHeaderSent = false;
  bool aacHeaderSent = false;
  bool audioSeen = false;
  bool videoSeen = false;
  uint32_t previousTagSize = 0;
  std::string sps;
  std::string pps;
  std::string flvHeader;
  std::string pendingTag;
  uint8_t recvSoundFormat = 0xFF;
  uint8_t recvRateBits = 0xFF;
  uint8_t recvSampleSizeFlag = 0xFF;
  uint8_t recvChannelFlag = 0xFF;
  AdtsInfo adts;
  uint8_t recvVideoCodec = 0xFF;
  std::string audioTagHeader;

 private:
  int buildAvcSequenceHeader(std::string& out);
  int appendFileTag(int type, const std::string& body, unsigned timestamp, std::vector<std::string>& out);
  // Length-prefixed units from offset on; keepParameterSets stores SPS/PPS
  // instead of appending them.
  int readLengthPrefixed(const std::string& data, size_t offset, bool keepParameterSets,
                         std::vector<std::string>& out);
  void fillAudioInfo(ms::RtmpCodecInfo& info) const;
};

}  // namespace rtmp
