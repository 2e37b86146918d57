#include "base/deps/rtmp/rtmp_chunk.h"

#include <algorithm>
#include <iterator>

#include "base/deps/log/nub_log.h"
#include "base/deps/rtmp/rtmp_bits.h"
#include "base/deps/rtmp/rtmp_buffer.h"

namespace rtmp {

namespace {

// Basic header of any chunk stream id from 2 to 65599.
void WriteBasicHeader(BitsBuffer& bits, int fmt, int cid) {
  BitsWrite(&bits, 2, static_cast<uint64_t>(fmt));
  if (cid < 64) {
    BitsWrite(&bits, 6, static_cast<uint64_t>(cid));
  } else if (cid < 320) {
    BitsWrite(&bits, 6, 0);
    BitsWrite(&bits, 8, static_cast<uint64_t>(cid - 64));
  } else {
    BitsWrite(&bits, 6, 1);
    BitsWrite(&bits, 8, static_cast<uint64_t>((cid - 64) & 0xFF));
    BitsWrite(&bits, 8, static_cast<uint64_t>((cid - 64) >> 8));
  }
}

int BasicHeaderSize(int cid) { return cid < 64 ? 1 : (cid < 320 ? 2 : 3); }

uint32_t ReadU24(Buffer& buffer) { return static_cast<uint32_t>(buffer.read3Bytes()) & 0xFFFFFFu; }

}  // namespace

int readBasicHeader(Buffer& buffer, char& fmt, int& cid) {
  const uint8_t first = static_cast<uint8_t>(buffer.read1Bytes());
  const int low = first & 0x3F;
  if (low == 0) {
    if (!buffer.require(1)) {
      NUB_LOG_ERROR << "data not enough.";
      return -1;
    }
    cid = 64 + static_cast<uint8_t>(buffer.read1Bytes());
  } else if (low == 1) {
    if (!buffer.require(2)) {
      NUB_LOG_ERROR << "data not enough.";
      return -1;
    }
    const int b1 = static_cast<uint8_t>(buffer.read1Bytes());
    const int b2 = static_cast<uint8_t>(buffer.read1Bytes());
    cid = 64 + b1 + b2 * 256;
  } else {
    cid = low;
  }
  fmt = static_cast<char>(first >> 6);
  return 0;
}

int readMessageHeader(Buffer& buffer, char fmt, ChunkMessageHeader& last) {
  static const int kLengths[] = {11, 7, 3, 0};
  if (fmt < 0 || fmt > 3) return -1;
  if (!buffer.require(kLengths[int(fmt)])) return -1;
  const int start = buffer.pos();
  ChunkMessageHeader next = last;
  if (fmt == 0) {
    next.timestamp = ReadU24(buffer);
    next.length = ReadU24(buffer);
    next.type = static_cast<uint8_t>(buffer.read1Bytes());
    next.streamId = static_cast<uint32_t>(buffer.read4BytesLe());
    next.delta = 0;
    if (next.timestamp == kExtendedTimestamp) {
      if (!buffer.require(4)) {
        buffer.skip(start - buffer.pos());
        return -1;
      }
      next.timestamp = static_cast<uint32_t>(buffer.read4Bytes());
    }
  } else if (fmt == 1 || fmt == 2) {
    uint32_t delta = ReadU24(buffer);
    if (fmt == 1) {
      next.length = ReadU24(buffer);
      next.type = static_cast<uint8_t>(buffer.read1Bytes());
    }
    if (delta == kExtendedTimestamp) {
      if (!buffer.require(4)) {
        buffer.skip(start - buffer.pos());
        return -1;
      }
      NUB_LOG_WARN << "timestamp greate than 0xFFFFFF. read timestamp from extend timestamp.";
      delta = static_cast<uint32_t>(buffer.read4Bytes());
    }
    next.delta = delta;
    next.timestamp = last.timestamp + delta;
  } else {
    next.timestamp = last.timestamp + last.delta;
  }
  last = next;
  return 0;
}

ChunkHelper::~ChunkHelper() = default;

int ChunkHelper::setChunkSize(unsigned size) {
  chunkSize = size;
  return 0;
}

int ChunkHelper::split(RtmpPacket* packet, int streamId, const char* payload, uint32_t size,
                       std::vector<std::string>& chunks) {
  if (chunkSize == 0) {
    NUB_LOG_ERROR << "chunk size is 0.";
    return -1;
  }
  const int cid = packet->getPreferCid();
  if (cid < 2 || cid > 65599) {
    NUB_LOG_ERROR << "error chunk stream id:" << cid;
    return -1;
  }
  const uint32_t timestamp = packet->getTimestamp();
  const bool extended = timestamp >= kExtendedTimestamp;
  const int basic = BasicHeaderSize(cid);
  std::vector<std::string> out;
  uint32_t offset = 0;
  do {
    const uint32_t n = std::min<uint32_t>(size - offset, chunkSize);
    const bool first = offset == 0;
    const int headerSize = basic + (first ? 11 : 0) + (extended ? 4 : 0);
    std::string chunk(static_cast<size_t>(headerSize) + n, '\0');
    BitsBuffer bits;
    bits.data = reinterpret_cast<unsigned char*>(&chunk[0]);
    bits.size = headerSize;
    WriteBasicHeader(bits, first ? 0 : 3, cid);
    if (first) {
      BitsWrite(&bits, 24, std::min<uint32_t>(timestamp, kExtendedTimestamp));
      BitsWrite(&bits, 24, size);
      BitsWrite(&bits, 8, static_cast<uint64_t>(packet->getMessageType()));
      BitsWrite(&bits, 32, TransformBitEndian(static_cast<uint32_t>(streamId)));
    }
    if (extended) BitsWrite(&bits, 32, timestamp);
    if (n > 0) std::copy(payload + offset, payload + offset + n, chunk.begin() + headerSize);
    out.push_back(std::move(chunk));
    offset += n;
  } while (offset < size);
  chunks.insert(chunks.end(), std::make_move_iterator(out.begin()), std::make_move_iterator(out.end()));
  return 0;
}

int ChunkHelper::create(RtmpPacket* packet, int streamId, std::vector<std::string>& chunks) {
  if (packet == nullptr) {
    NUB_LOG_ERROR << "error. msg is NULL.";
    return -1;
  }
  if (packet->create() != 0) {
    NUB_LOG_ERROR << "create " << packet->name << " message failed.";
    return -1;
  }
  const int size = packet->getSize();
  NUB_LOG_DEBUG << "command:" << packet->name << " size:" << size << ",  streamid:" << streamId
                << ",  ClientchunkSize:" << chunkSize
                << " chunkCount:" << (chunkSize ? size / static_cast<int>(chunkSize) + 1 : 0);
  if (size < 0 || size > 0xFFFFFF) {
    NUB_LOG_ERROR << "error message size:" << size;
    return -1;
  }
  std::vector<char> payload(static_cast<size_t>(size));
  Buffer buffer(payload.data(), size);
  try {
    if (packet->encode(&buffer) != 0) {
      NUB_LOG_ERROR << "encode " << packet->name << " message failed.";
      return -1;
    }
  } catch (const std::exception& e) {
    NUB_LOG_ERROR << "encode " << packet->name << " message failed. " << e.what();
    return -1;
  }
  return split(packet, streamId, payload.data(), static_cast<uint32_t>(size), chunks);
}

int ChunkHelper::createMediaChunk(RtmpPacket* packet, int streamId, std::vector<std::string>& chunks) {
  if (packet == nullptr) {
    NUB_LOG_ERROR << "error. msg is NULL.";
    return -1;
  }
  if (packet->create() != 0) {
    NUB_LOG_ERROR << "create " << packet->name << " message failed.";
    return -1;
  }
  const int size = packet->getSize();
  try {
    // An empty media packet throws from data(): no chunk, not an error.
    const char* payload = packet->data();
    if (size <= 0) {
      NUB_LOG_ERROR << "empty " << packet->name << " payload.";
      return size == 0 ? 0 : -1;
    }
    if (payload == nullptr || size > 0xFFFFFF) {
      NUB_LOG_ERROR << "error " << packet->name << " payload. size:" << size;
      return -1;
    }
    return split(packet, streamId, payload, static_cast<uint32_t>(size), chunks);
  } catch (const Exception& e) {
    NUB_LOG_ERROR << e.what();
    return size == 0 ? 0 : -1;
  } catch (const std::exception& e) {
    NUB_LOG_ERROR << e.what();
    return size == 0 ? 0 : -1;
  } catch (...) {
    NUB_LOG_ERROR << "unknown error happened.";
    return -1;
  }
}

}  // namespace rtmp
