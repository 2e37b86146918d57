// Cuts RTMP messages into chunks and reads chunk headers.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "base/deps/rtmp/rtmp_packet.h"

namespace rtmp {

class Buffer;

const unsigned kDefaultChunkSize = 128;
const uint32_t kExtendedTimestamp = 0xFFFFFF;

// Reads one basic header at the buffer's position: 0, or -1 ("data not
// enough.") when a longer form is cut short; the buffer then stands after
// its first byte. An empty buffer throws RtmpException.
int readBasicHeader(Buffer& buffer, char& fmt, int& cid);

// What a chunk message header leaves for the next header of the stream.
struct ChunkMessageHeader {
  uint8_t type = 0;
  uint32_t timestamp = 0;
  uint32_t length = 0;
  uint32_t streamId = 0;
  uint32_t delta = 0;  // of the last format 1 or 2 header
};

// Reads the message header of format fmt (0 to 3) with its extended
// timestamp into last, carrying over what the format leaves out. -1 when the
// bytes are not all there: the buffer and last stay as they were.
int readMessageHeader(Buffer& buffer, char fmt, ChunkMessageHeader& last);

class ChunkHelper {
 public:
  explicit ChunkHelper(unsigned chunkSize = kDefaultChunkSize) : chunkSize(chunkSize) {}
  virtual ~ChunkHelper();

  int setChunkSize(unsigned size);
  // Every message but audio and video; the payload comes from encode.
  int create(RtmpPacket* packet, int streamId, std::vector<std::string>& chunks);
  // Audio and video; the payload comes from data and getSize. An empty
  // payload gives no chunk and 0; any other failure -1 and no chunk.
  int createMediaChunk(RtmpPacket* packet, int streamId, std::vector<std::string>& chunks);

  unsigned chunkSize;

 private:
  int split(RtmpPacket* packet, int streamId, const char* payload, uint32_t size,
            std::vector<std::string>& chunks);
};

}  // namespace rtmp
