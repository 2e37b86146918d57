#include "base/deps/rtmp/rtmp_command.h"

#include "base/deps/log/nub_log.h"

// Ends an encode or decode with -1 and an error line when a step fails.
#define RTMP_STEP(expr, text)   \
  do {                          \
    if ((expr) != 0) {          \
      NUB_LOG_ERROR << text;    \
      return -1;                \
    }                           \
  } while (0)

namespace rtmp {

namespace {

const int kCommandType = 20;

int HeadSize(const std::string& name) { return Amf0Size::str(name) + Amf0Size::number(); }

// Discovers the kind of the next value, then reads it into *slot.
int DiscoverAndRead(Buffer* buffer, Amf0Any** slot, const char* discoveryText, const char* readText) {
  Amf0Any* probe = nullptr;
  if (Amf0Any::discovery(buffer, &probe) != 0 || probe == nullptr) {
    NUB_LOG_ERROR << discoveryText;
    return -1;
  }
  if (probe->read(buffer) != 0) {
    delete probe;
    NUB_LOG_ERROR << readText;
    return -1;
  }
  delete *slot;
  *slot = probe;
  return 0;
}

}  // namespace

// ---- connect ----

RtmpConnectPacket::RtmpConnectPacket() : RtmpPacket("connect"), commandObject(Amf0Any::object()) {}

RtmpConnectPacket::~RtmpConnectPacket() {
  delete commandObject;
  delete args;
}

int RtmpConnectPacket::create() {
  const size_t slash = url.rfind('/');
  const std::string tcUrl = slash == std::string::npos ? url : url.substr(0, slash);
  commandObject->set("app", Amf0Any::str(app.c_str()));
  commandObject->set("flashVer", Amf0Any::str("LNX 9,0,124,2"));
  commandObject->set("tcUrl", Amf0Any::str(tcUrl.c_str()));
  commandObject->set("fpad", Amf0Any::boolean(false));
  commandObject->set("capabilities", Amf0Any::number(15));
  commandObject->set("audioCodecs", Amf0Any::number(4071));
  commandObject->set("videoCodecs", Amf0Any::number(252));
  commandObject->set("videoFunction", Amf0Any::number(1));
  return 0;
}

int RtmpConnectPacket::decode(Buffer* buffer) {
  RTMP_STEP(Amf0ReadString(buffer, name), "error command name:" << name);
  if (name != "connect") {
    NUB_LOG_ERROR << "invalid command_name:" << name;
    return -1;
  }
  RTMP_STEP(Amf0ReadNumber(buffer, transactionId), "error transaction id:" << transactionId);
  if (transactionId != 1.0) {
    NUB_LOG_ERROR << "invalid transaction_id:" << transactionId;
    return -1;
  }
  RTMP_STEP(commandObject->read(buffer), "error command object.");
  if (!buffer->empty()) {
    Amf0Any* value = nullptr;
    if (Amf0Any::discovery(buffer, &value) != 0 || value == nullptr) {
      NUB_LOG_ERROR << "discovery args failed.";
      return -1;
    }
    if (value->read(buffer) != 0) {
      delete value;
      NUB_LOG_ERROR << "read args failed.";
      return -1;
    }
    if (value->isObject()) {
      delete args;
      args = value->toObject();
    } else {
      NUB_LOG_ERROR << "drop the args";
      delete value;
    }
  }
  return 0;
}

int RtmpConnectPacket::getPreferCid() { return kCidOverConnection; }
int RtmpConnectPacket::getMessageType() { return kCommandType; }
double RtmpConnectPacket::getTranscationId() { return transactionId; }

int RtmpConnectPacket::getSize() {
  return HeadSize(name) + Amf0Size::object(commandObject) + (args ? Amf0Size::object(args) : 0);
}

int RtmpConnectPacket::encode(Buffer* buffer) {
  RTMP_STEP(Amf0WriteString(buffer, name), "error command name:" << name);
  RTMP_STEP(Amf0WriteNumber(buffer, transactionId), "error transaction id:" << transactionId);
  RTMP_STEP(commandObject->write(buffer), "error command object.");
  if (args) RTMP_STEP(args->write(buffer), "error _args object:");
  return 0;
}

// ---- connect reply ----

RtmpConnectResponse::RtmpConnectResponse(double transactionId)
    : RtmpPacket("_result"), transactionId(transactionId), props(Amf0Any::object()), info(Amf0Any::object()) {}

RtmpConnectResponse::~RtmpConnectResponse() {
  delete props;
  delete info;
}

int RtmpConnectResponse::decode(Buffer* buffer) {
  RTMP_STEP(Amf0ReadString(buffer, name), "decode failed for command_name.");
  if (name != "_result") {
    NUB_LOG_ERROR << "invalid command_name:" << name;
    return -1;
  }
  RTMP_STEP(Amf0ReadNumber(buffer, transactionId), "decode failed for transaction_id:" << transactionId);
  if (transactionId != 1.0) NUB_LOG_WARN << "invalid transaction_id:" << transactionId;
  if (!buffer->empty()) {
    Amf0Any* value = nullptr;
    RTMP_STEP(Amf0ReadAny(buffer, &value), "decoce failed for args.");
    if (value->isObject()) {
      delete props;
      props = value->toObject();
    } else {
      NUB_LOG_WARN << "ignore connect response props.";
      delete value;
    }
  }
  RTMP_STEP(info->read(buffer), "decode info for info.");
  return 0;
}

int RtmpConnectResponse::getPreferCid() { return kCidOverConnection; }
int RtmpConnectResponse::getMessageType() { return kCommandType; }
int RtmpConnectResponse::getSize() { return 0; }
int RtmpConnectResponse::encode(Buffer*) { return 0; }
double RtmpConnectResponse::getTranscationId() { return transactionId; }

// ---- createStream ----

RtmpCreateStreamPacket::RtmpCreateStreamPacket() : RtmpPacket("createStream") {}

int RtmpCreateStreamPacket::decode(Buffer* buffer) {
  RTMP_STEP(Amf0ReadString(buffer, name), "decode failed for command_name.");
  if (name != "createStream") {
    NUB_LOG_ERROR << "invalid command_name:" << name;
    return -1;
  }
  RTMP_STEP(Amf0ReadNumber(buffer, transactionId), "decode failed for transaction_id:" << transactionId);
  RTMP_STEP(Amf0ReadNull(buffer), "command_object");
  return 0;
}

int RtmpCreateStreamPacket::getPreferCid() { return kCidOverConnection; }
int RtmpCreateStreamPacket::getMessageType() { return kCommandType; }
int RtmpCreateStreamPacket::getSize() { return HeadSize(name) + Amf0Size::null(); }
double RtmpCreateStreamPacket::getTranscationId() { return transactionId; }

int RtmpCreateStreamPacket::encode(Buffer* buffer) {
  RTMP_STEP(Amf0WriteString(buffer, name), "encode failed for command name:" << name);
  RTMP_STEP(Amf0WriteNumber(buffer, transactionId), "encode failed transaction_id:" << transactionId);
  RTMP_STEP(Amf0WriteNull(buffer), "encode failed command object.");
  return 0;
}

// ---- createStream reply ----

RtmpCreateStreamResponse::RtmpCreateStreamResponse(double transactionId, double streamId)
    : transactionId(transactionId), streamId(streamId) {}

int RtmpCreateStreamResponse::decode(Buffer* buffer) {
  RTMP_STEP(Amf0ReadString(buffer, name), "decode command name failed.");
  if (name != "_result") {
    NUB_LOG_ERROR << "invalid command_name:" << name;
    return -1;
  }
  RTMP_STEP(Amf0ReadNumber(buffer, transactionId), "decode command name failed.");
  RTMP_STEP(Amf0ReadNull(buffer), "decode command object failed.");
  RTMP_STEP(Amf0ReadNumber(buffer, streamId), "decode streamid failed.");
  NUB_LOG_INFO << "_streamId:" << streamId;
  return 0;
}

int RtmpCreateStreamResponse::getPreferCid() { return kCidOverConnection; }
int RtmpCreateStreamResponse::getMessageType() { return kCommandType; }
int RtmpCreateStreamResponse::getSize() { return 0; }
int RtmpCreateStreamResponse::encode(Buffer*) { return 0; }

// ---- closeStream ----

RtmpCloseStreamPacket::RtmpCloseStreamPacket() : RtmpPacket("closeStream") {}

int RtmpCloseStreamPacket::decode(Buffer* buffer) {
  RTMP_STEP(Amf0ReadString(buffer, name), "decode command name failed");
  RTMP_STEP(Amf0ReadNumber(buffer, transactionId), "decode transaction Id failed");
  RTMP_STEP(Amf0ReadNull(buffer), "decode command object failed");
  return 0;
}

int RtmpCloseStreamPacket::getPreferCid() { return kCidOverStream; }
int RtmpCloseStreamPacket::getMessageType() { return kCommandType; }
int RtmpCloseStreamPacket::getSize() { return HeadSize(name) + Amf0Size::null(); }

int RtmpCloseStreamPacket::encode(Buffer* buffer) {
  RTMP_STEP(Amf0WriteString(buffer, name), "encode command name failed:" << name);
  RTMP_STEP(Amf0WriteNumber(buffer, transactionId), "encode transaction id failed:" << transactionId);
  RTMP_STEP(Amf0WriteNull(buffer), "encode command object failed.");
  return 0;
}

// ---- play ----

RtmpPlayPacket::RtmpPlayPacket() : RtmpPacket("play") {}

bool RtmpPlayPacket::writesStart() const { return !(start == -2 && duration == -1 && reset); }
bool RtmpPlayPacket::writesDuration() const { return duration != -1 || !reset; }

int RtmpPlayPacket::decode(Buffer* buffer) {
  RTMP_STEP(Amf0ReadString(buffer, name), "decode command name failed.");
  if (name != "play") {
    NUB_LOG_ERROR << "invalid command_name:" << name;
    return -1;
  }
  RTMP_STEP(Amf0ReadNumber(buffer, transactionId), "decode transaction_id failed");
  RTMP_STEP(Amf0ReadNull(buffer), "decode amf null failed");
  RTMP_STEP(Amf0ReadString(buffer, streamName), "decode stream name failed");
  if (!buffer->empty()) RTMP_STEP(Amf0ReadNumber(buffer, start), "decode start mark failed");
  if (!buffer->empty()) RTMP_STEP(Amf0ReadNumber(buffer, duration), "decode duration mark failed");
  if (!buffer->empty()) {
    Amf0Any* value = nullptr;
    RTMP_STEP(Amf0ReadAny(buffer, &value), "decode reset object failed");
    if (value->isBoolean()) {
      reset = value->toBoolean();
    } else if (value->isNumber()) {
      reset = value->toNumber() != 0;
    } else {
      NUB_LOG_ERROR << "invalid reset marker:" << int(value->marker);
      delete value;
      return -1;
    }
    delete value;
  }
  return 0;
}

int RtmpPlayPacket::getPreferCid() { return kCidOverStream; }
int RtmpPlayPacket::getMessageType() { return kCommandType; }

int RtmpPlayPacket::getSize() {
  int size = HeadSize(name) + Amf0Size::null() + Amf0Size::str(streamName);
  if (writesStart()) size += Amf0Size::number();
  if (writesDuration()) size += Amf0Size::number();
  if (!reset) size += Amf0Size::boolean();
  return size;
}

int RtmpPlayPacket::encode(Buffer* buffer) {
  RTMP_STEP(Amf0WriteString(buffer, name), "encode command name failed.");
  RTMP_STEP(Amf0WriteNumber(buffer, transactionId), "encode transcation id failed.");
  RTMP_STEP(Amf0WriteNull(buffer), "encode command object failed.");
  RTMP_STEP(Amf0WriteString(buffer, streamName), "encode stream name failed.");
  if (writesStart()) RTMP_STEP(Amf0WriteNumber(buffer, start), "encode start mark failed.");
  if (writesDuration()) RTMP_STEP(Amf0WriteNumber(buffer, duration), "encode duration mark failed.");
  if (!reset) RTMP_STEP(Amf0WriteBoolean(buffer, reset), "encode reset mark failed.");
  return 0;
}

// ---- play reply ----

RtmpPlayResponse::RtmpPlayResponse() : RtmpPacket("_result"), desc(Amf0Any::object()) {}
RtmpPlayResponse::~RtmpPlayResponse() { delete desc; }
int RtmpPlayResponse::getPreferCid() { return kCidOverStream; }
int RtmpPlayResponse::getMessageType() { return kCommandType; }
int RtmpPlayResponse::getSize() { return HeadSize(name) + Amf0Size::null() + Amf0Size::object(desc); }

int RtmpPlayResponse::encode(Buffer* buffer) {
  RTMP_STEP(Amf0WriteString(buffer, name), "encode command_name failed. commandName:" << name);
  RTMP_STEP(Amf0WriteNumber(buffer, transactionId), "encode command_name failed. commandName:" << name);
  RTMP_STEP(Amf0WriteNull(buffer), "encode command_name failed. commandName:" << name);
  RTMP_STEP(desc->write(buffer), "encode command_name failed. commandName:" << name);
  return 0;
}

// ---- pause ----

RtmpPausePacket::RtmpPausePacket() : RtmpPacket("pause") {}

int RtmpPausePacket::decode(Buffer* buffer) {
  RTMP_STEP(Amf0ReadString(buffer, name), " decode command_name failed.");
  if (name != "pause") {
    NUB_LOG_ERROR << " invalid command_name:" << name;
    return -1;
  }
  RTMP_STEP(Amf0ReadNumber(buffer, transactionId), " decode transaction_id failed.");
  RTMP_STEP(Amf0ReadNull(buffer), " decode command_object failed.");
  RTMP_STEP(Amf0ReadBoolean(buffer, isPause), " decode is_pause failed.");
  RTMP_STEP(Amf0ReadNumber(buffer, timeMs), " decode timefailed.");
  return 0;
}

int RtmpPausePacket::getPreferCid() { return kCidOverStream; }
int RtmpPausePacket::getMessageType() { return kCommandType; }

int RtmpPausePacket::getSize() {
  return HeadSize(name) + Amf0Size::null() + Amf0Size::boolean() + Amf0Size::number();
}

int RtmpPausePacket::encode(Buffer* buffer) {
  RTMP_STEP(Amf0WriteString(buffer, name), " invalid command_name:" << name);
  RTMP_STEP(Amf0WriteNumber(buffer, transactionId), " decode transaction_id failed.");
  RTMP_STEP(Amf0WriteNull(buffer), " decode command_object failed.");
  RTMP_STEP(Amf0WriteBoolean(buffer, isPause), " decode is_pause failed.");
  RTMP_STEP(Amf0WriteNumber(buffer, timeMs), " decode timefailed.");
  return 0;
}

// ---- seek ----

RtmpSeekPacket::RtmpSeekPacket() : RtmpPacket("seek") {}
int RtmpSeekPacket::getPreferCid() { return kCidOverStream; }
int RtmpSeekPacket::getMessageType() { return kCommandType; }
int RtmpSeekPacket::getSize() { return HeadSize(name) + Amf0Size::null() + Amf0Size::number(); }

int RtmpSeekPacket::encode(Buffer* buffer) {
  RTMP_STEP(Amf0WriteString(buffer, name), " invalid command_name:" << name);
  RTMP_STEP(Amf0WriteNumber(buffer, transactionId), " decode transaction_id failed.");
  RTMP_STEP(Amf0WriteNull(buffer), " decode command_object failed.");
  RTMP_STEP(Amf0WriteNumber(buffer, timeMs), " decode timefailed.");
  return 0;
}

// ---- releaseStream / FCPublish ----

RtmpFMLEStartPacket::RtmpFMLEStartPacket() : RtmpPacket("releaseStream") {}

int RtmpFMLEStartPacket::decode(Buffer* buffer) {
  RTMP_STEP(Amf0ReadString(buffer, name), "decode command_name failed.");
  if (name != "releaseStream" && name != "FCPublish" && name != "FCUnpublish") {
    NUB_LOG_ERROR << "invalid command_name:" << name;
    return -1;
  }
  RTMP_STEP(Amf0ReadNumber(buffer, transactionId), "decode _transactionId failed.");
  RTMP_STEP(Amf0ReadNull(buffer), "decode object failed.");
  RTMP_STEP(Amf0ReadString(buffer, streamName), "decode _streamName failed.");
  return 0;
}

int RtmpFMLEStartPacket::getPreferCid() { return kCidOverConnection; }
int RtmpFMLEStartPacket::getMessageType() { return kCommandType; }
double RtmpFMLEStartPacket::getTranscationId() { return transactionId; }
int RtmpFMLEStartPacket::getSize() { return HeadSize(name) + Amf0Size::null() + Amf0Size::str(streamName); }

int RtmpFMLEStartPacket::encode(Buffer* buffer) {
  RTMP_STEP(Amf0WriteString(buffer, name), "encode command_name failed:" << name);
  RTMP_STEP(Amf0WriteNumber(buffer, transactionId), "encode transaction_id failed.");
  RTMP_STEP(Amf0WriteNull(buffer), "encode command_object failed.");
  RTMP_STEP(Amf0WriteString(buffer, streamName), "encode stream_name failed:" << streamName);
  return 0;
}

// ---- releaseStream / FCPublish reply ----

RtmpFMLEStartResponse::RtmpFMLEStartResponse(double transactionId)
    : RtmpPacket("_result"), transactionId(transactionId) {}

int RtmpFMLEStartResponse::decode(Buffer* buffer) {
  RTMP_STEP(Amf0ReadString(buffer, name), "decode command_name failed.");
  if (name != "_result") {
    NUB_LOG_ERROR << "invalid command_name:" << name;
    return -1;
  }
  RTMP_STEP(Amf0ReadNumber(buffer, transactionId), "decode transaction_id failed.");
  RTMP_STEP(Amf0ReadNull(buffer), "decode command_object failed");
  RTMP_STEP(Amf0ReadUndefined(buffer), "decode stream failed");
  return 0;
}

int RtmpFMLEStartResponse::getPreferCid() { return kCidOverConnection; }
int RtmpFMLEStartResponse::getMessageType() { return kCommandType; }
int RtmpFMLEStartResponse::getSize() { return HeadSize(name) + Amf0Size::null() + Amf0Size::undefined(); }

int RtmpFMLEStartResponse::encode(Buffer* buffer) {
  RTMP_STEP(Amf0WriteString(buffer, name), "encode command_name failed:" << name);
  RTMP_STEP(Amf0WriteNumber(buffer, transactionId), "encode _transactionId failed:");
  RTMP_STEP(Amf0WriteNull(buffer), "encode null failed:");
  RTMP_STEP(Amf0WriteUndefined(buffer), "encode undefined failed:");
  return 0;
}

// ---- publish ----

RtmpPublishPacket::RtmpPublishPacket() : RtmpPacket("publish") {}

int RtmpPublishPacket::decode(Buffer* buffer) {
  RTMP_STEP(Amf0ReadString(buffer, name), "decode command name failed.");
  if (name != "publish") {
    NUB_LOG_ERROR << "invalid command_name" << name;
    return -1;
  }
  RTMP_STEP(Amf0ReadNumber(buffer, transactionId), "decode transaction_id failed.");
  RTMP_STEP(Amf0ReadNull(buffer), "decode command_object failed");
  RTMP_STEP(Amf0ReadString(buffer, streamName), "decode stream_name failed");
  if (!buffer->empty()) RTMP_STEP(Amf0ReadString(buffer, type), "decode publish type failed.");
  return 0;
}

int RtmpPublishPacket::getPreferCid() { return kCidOverStream; }
int RtmpPublishPacket::getMessageType() { return kCommandType; }

int RtmpPublishPacket::getSize() {
  return HeadSize(name) + Amf0Size::null() + Amf0Size::str(streamName) + Amf0Size::str(type);
}

int RtmpPublishPacket::encode(Buffer* buffer) {
  RTMP_STEP(Amf0WriteString(buffer, name), "encode command name failed.");
  RTMP_STEP(Amf0WriteNumber(buffer, transactionId), "encode transaction_id failed.");
  RTMP_STEP(Amf0WriteNull(buffer), "encode command_object failed");
  RTMP_STEP(Amf0WriteString(buffer, streamName), "encode stream_name failed");
  RTMP_STEP(Amf0WriteString(buffer, type), "encode publish type failed.");
  return 0;
}

// ---- any call ----

RtmpCallPacket::RtmpCallPacket() = default;

RtmpCallPacket::~RtmpCallPacket() {
  delete commandObject;
  delete arguments;
}

int RtmpCallPacket::decode(Buffer* buffer) {
  RTMP_STEP(Amf0ReadString(buffer, name), "decode _commandName failed.");
  if (name.empty()) {
    NUB_LOG_ERROR << "empty command_name";
    return -1;
  }
  RTMP_STEP(Amf0ReadNumber(buffer, transactionId), "decode transaction_id failed");
  if (DiscoverAndRead(buffer, &commandObject, "discovery command_object failed", "decode command_object failed.") != 0)
    return -1;
  if (!buffer->empty() && DiscoverAndRead(buffer, &arguments, "discovery args failed", "read args failed.") != 0)
    return -1;
  return 0;
}

int RtmpCallPacket::getPreferCid() { return kCidOverConnection; }
int RtmpCallPacket::getMessageType() { return kCommandType; }

int RtmpCallPacket::getSize() {
  return HeadSize(name) + (commandObject ? Amf0Size::any(commandObject) : 0) +
         (arguments ? Amf0Size::any(arguments) : 0);
}

int RtmpCallPacket::encode(Buffer* buffer) {
  RTMP_STEP(Amf0WriteString(buffer, name), "encode command_name failed:" << name);
  RTMP_STEP(Amf0WriteNumber(buffer, transactionId), "encode _transactionId failed:");
  if (commandObject) RTMP_STEP(commandObject->write(buffer), "encode _commandObject failed:");
  if (arguments) RTMP_STEP(arguments->write(buffer), "encode _arguments failed:");
  return 0;
}

// ---- reply to any call ----

RtmpCallResPacket::RtmpCallResPacket(double transactionId) : RtmpPacket("_result"), transactionId(transactionId) {}

RtmpCallResPacket::~RtmpCallResPacket() {
  delete commandObject;
  delete response;
}

int RtmpCallResPacket::getPreferCid() { return kCidOverConnection; }
int RtmpCallResPacket::getMessageType() { return kCommandType; }

int RtmpCallResPacket::getSize() {
  return HeadSize(name) + (commandObject ? Amf0Size::any(commandObject) : 0) +
         (response ? Amf0Size::any(response) : 0);
}

int RtmpCallResPacket::encode(Buffer* buffer) {
  RTMP_STEP(Amf0WriteString(buffer, name), "encode command_name failed:" << name);
  RTMP_STEP(Amf0WriteNumber(buffer, transactionId), "encode _transactionId failed:");
  if (commandObject) RTMP_STEP(commandObject->write(buffer), "encode _commandObject failed:");
  if (response) RTMP_STEP(response->write(buffer), "encode _response failed:");
  return 0;
}

// ---- onStatus call ----

RtmpOnStatusCallPacket::RtmpOnStatusCallPacket() : RtmpPacket("onStatus"), data(Amf0Any::object()) {}
RtmpOnStatusCallPacket::~RtmpOnStatusCallPacket() { delete data; }

int RtmpOnStatusCallPacket::decode(Buffer* buffer) {
  name.clear();
  RTMP_STEP(Amf0ReadString(buffer, name), "decode command name failed.");
  if (name != "onStatus") {
    NUB_LOG_ERROR << "error command name:" << name;
    return -1;
  }
  RTMP_STEP(Amf0ReadNumber(buffer, transactionId), "decode transactionId failed.");
  RTMP_STEP(Amf0ReadNull(buffer), "decode null failed.");
  RTMP_STEP(data->read(buffer), "decode command data failed.");
  return 0;
}

int RtmpOnStatusCallPacket::getPreferCid() { return kCidOverStream; }
int RtmpOnStatusCallPacket::getMessageType() { return kCommandType; }
int RtmpOnStatusCallPacket::getSize() { return HeadSize(name) + Amf0Size::null() + Amf0Size::object(data); }

int RtmpOnStatusCallPacket::encode(Buffer* buffer) {
  RTMP_STEP(Amf0WriteString(buffer, name), "encode command name failed. commandName:" << name);
  RTMP_STEP(Amf0WriteNumber(buffer, transactionId), "encode transactionId failed. transactionId:" << transactionId);
  RTMP_STEP(Amf0WriteNull(buffer), "encode null failed.");
  RTMP_STEP(data->write(buffer), "encode command data failed.");
  return 0;
}

// ---- onBWDone ----

RtmpOnBWDonePacket::RtmpOnBWDonePacket() : RtmpPacket("onBWDone") {}
int RtmpOnBWDonePacket::getPreferCid() { return kCidOverConnection; }
int RtmpOnBWDonePacket::getMessageType() { return kCommandType; }
int RtmpOnBWDonePacket::getSize() { return HeadSize(name) + Amf0Size::null(); }

int RtmpOnBWDonePacket::encode(Buffer* buffer) {
  RTMP_STEP(Amf0WriteString(buffer, name), "encode command name failed. commandName:" << name);
  RTMP_STEP(Amf0WriteNumber(buffer, transactionId), "encode transactionId failed. transactionId:" << transactionId);
  RTMP_STEP(Amf0WriteNull(buffer), "encode null failed.");
  return 0;
}

// ---- bandwidth check ----

namespace {
const char kStartPlay[] = "onSrsBandCheckStartPlayBytes";
const char kStartingPlay[] = "onSrsBandCheckStartingPlayBytes";
const char kPlaying[] = "onSrsBandCheckPlaying";
const char kStopPlay[] = "onSrsBandCheckStopPlayBytes";
const char kStoppedPlay[] = "onSrsBandCheckStoppedPlayBytes";
const char kStartPublish[] = "onSrsBandCheckStartPublishBytes";
const char kStartingPublish[] = "onSrsBandCheckStartingPublishBytes";
const char kPublishing[] = "onSrsBandCheckPublishing";
const char kStopPublish[] = "onSrsBandCheckStopPublishBytes";
const char kStoppedPublish[] = "onSrsBandCheckStoppedPublishBytes";
const char kFinish[] = "onSrsBandCheckFinished";
const char kFinal[] = "finalClientPacket";
}  // namespace

RtmpBandwidthPacket::RtmpBandwidthPacket() : RtmpPacket("onStatus"), data(Amf0Any::object()) {}
RtmpBandwidthPacket::~RtmpBandwidthPacket() { delete data; }

int RtmpBandwidthPacket::decode(Buffer* buffer) {
  RTMP_STEP(Amf0ReadString(buffer, name), "decode command name failed.");
  RTMP_STEP(Amf0ReadNumber(buffer, transactionId), "decode transactionId failed.");
  RTMP_STEP(Amf0ReadNull(buffer), "decode null object failed.");
  if (isStopPlay() || isStartPublish() || isFinish())
    RTMP_STEP(data->read(buffer), "decode amf data failed.");
  return 0;
}

int RtmpBandwidthPacket::getPreferCid() { return kCidOverStream; }
int RtmpBandwidthPacket::getMessageType() { return kCommandType; }
int RtmpBandwidthPacket::getSize() { return HeadSize(name) + Amf0Size::null() + Amf0Size::object(data); }

int RtmpBandwidthPacket::encode(Buffer* buffer) {
  RTMP_STEP(Amf0WriteString(buffer, name), "encode command name failed.");
  RTMP_STEP(Amf0WriteNumber(buffer, transactionId), "encode transactionId failed.");
  RTMP_STEP(Amf0WriteNull(buffer), "encode amf null object failed.");
  RTMP_STEP(data->write(buffer), "encode amf data failed.");
  return 0;
}

bool RtmpBandwidthPacket::isStartPlay() { return name == kStartPlay; }
bool RtmpBandwidthPacket::isStartingPlay() { return name == kStartingPlay; }
bool RtmpBandwidthPacket::isStopPlay() { return name == kStopPlay; }
bool RtmpBandwidthPacket::isStoppedPlay() { return name == kStoppedPlay; }
bool RtmpBandwidthPacket::isStartPublish() { return name == kStartPublish; }
bool RtmpBandwidthPacket::isStartingPublish() { return name == kStartingPublish; }
bool RtmpBandwidthPacket::isStopPublish() { return name == kStopPublish; }
bool RtmpBandwidthPacket::isStoppedPublish() { return name == kStoppedPublish; }
bool RtmpBandwidthPacket::isFinish() { return name == kFinish; }
bool RtmpBandwidthPacket::isFinal() { return name == kFinal; }

RtmpBandwidthPacket* RtmpBandwidthPacket::setCommand(const std::string& command) {
  name = command;
  return this;
}

RtmpBandwidthPacket* RtmpBandwidthPacket::createStartPlay() { return (new RtmpBandwidthPacket)->setCommand(kStartPlay); }
RtmpBandwidthPacket* RtmpBandwidthPacket::createStartingPlay() {
  return (new RtmpBandwidthPacket)->setCommand(kStartingPlay);
}
RtmpBandwidthPacket* RtmpBandwidthPacket::createPlaying() { return (new RtmpBandwidthPacket)->setCommand(kPlaying); }
RtmpBandwidthPacket* RtmpBandwidthPacket::createStopPlay() { return (new RtmpBandwidthPacket)->setCommand(kStopPlay); }
RtmpBandwidthPacket* RtmpBandwidthPacket::createStoppedPlay() {
  return (new RtmpBandwidthPacket)->setCommand(kStoppedPlay);
}
RtmpBandwidthPacket* RtmpBandwidthPacket::createStartPublish() {
  return (new RtmpBandwidthPacket)->setCommand(kStartPublish);
}
RtmpBandwidthPacket* RtmpBandwidthPacket::createStartingPublish() {
  return (new RtmpBandwidthPacket)->setCommand(kStartingPublish);
}
RtmpBandwidthPacket* RtmpBandwidthPacket::createPublishing() {
  return (new RtmpBandwidthPacket)->setCommand(kPublishing);
}
RtmpBandwidthPacket* RtmpBandwidthPacket::createStopPublish() {
  return (new RtmpBandwidthPacket)->setCommand(kStopPublish);
}
RtmpBandwidthPacket* RtmpBandwidthPacket::createStoppedPublish() {
  return (new RtmpBandwidthPacket)->setCommand(kStoppedPublish);
}
RtmpBandwidthPacket* RtmpBandwidthPacket::createFinish() { return (new RtmpBandwidthPacket)->setCommand(kFinish); }
RtmpBandwidthPacket* RtmpBandwidthPacket::createFinal() { return (new RtmpBandwidthPacket)->setCommand(kFinal); }

}  // namespace rtmp

#undef RTMP_STEP
