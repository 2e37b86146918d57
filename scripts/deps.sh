#!/usr/bin/env bash
# Installs every Debian package the project needs. Idempotent; does nothing
# when all of them are present.
set -euo pipefail

PACKAGES=(
  # toolchain
  build-essential cmake ninja-build ccache pkg-config clang libclang-rt-14-dev
  # the Debian packages: dpkg-shlibdeps computes their Depends, lintian checks them
  dpkg-dev lintian
  # the linker (mold): a fraction of ld.bfd's time for the many test binaries
  mold
  # mimalloc, preloaded into the compilers (cmake/kv_hugepages.cmake)
  libmimalloc2.0
  # tests and benchmarks
  libgtest-dev libgmock-dev libbenchmark-dev xvfb xauth
  # logging
  libspdlog-dev libfmt-dev
  # video source contents, displays and windows over X11 (Xvfb in tests)
  libx11-dev libxrandr-dev libyuv-dev qtbase5-dev
  # USB dongle link: HID devices (hidapi), pointer events (XTest)
  libhidapi-dev libxtst-dev
  # transport runtime (standalone asio)
  libasio-dev
  # forward error correction: ISA-L, only for the oracle test and the benchmark
  libisal-dev
  # the file-share history's file types: the MIME database (shared-mime-info)
  shared-mime-info
  # x264 input pictures for the frame pool
  libx264-dev
  # HTTP client library (ovx_http); cpp-httplib for its test server, netbase for /etc/services
  libcurl4-openssl-dev libssl-dev libcpp-httplib-dev netbase
  # pixel processors and software encoders: libyuv, x264, the swscale image
  # context; FFmpeg's decoders for the tests; the x264 command for benchmarks
  libswscale-dev libavcodec-dev libavutil-dev x264
  # screen and window capture over X11 (XShm, Damage, Composite, XFixes), frame queues;
  # ffmpeg is the capture and compression-session benchmarks' anchor
  libxext-dev libxdamage-dev libxcomposite-dev libxfixes-dev libreaderwriterqueue-dev ffmpeg
  # session security: packet ciphers (OpenSSL 3 EVP), key agreement (libsodium); JSON for
  # context info and transfer messages
  libssl-dev libsodium-dev nlohmann-json3-dev
  # audio encoders: Opus
  libopus-dev
  # mirror-audio receiver end: Ogg Opus dump (libogg) and its check with opusdec
  libogg-dev opus-tools
  # virtual microphone: resampling to the audio driver's format
  libswresample-dev
  # network namespaces for the address-monitoring tests
  iproute2 util-linux
  # packet loss on a test namespace's links where the kernel has no netem
  nftables
  # system-audio capture and audio devices over PulseAudio; the daemon and its
  # tools (pactl, pacat) for the tests' private server
  libpulse-dev pulseaudio pulseaudio-utils
  # pipes: the openssl command is the throughput benchmark's cipher anchor
  openssl
  # the system CA bundle that the messaging library's TLS loads by default
  ca-certificates
  # GnuTLS: an independent TLS peer of the messaging library's TLS tests
  libgnutls28-dev
  # property lists (XML and binary): bundles' Info.plist, the system-extension database
  libplist-dev
  # mDNS service registration in the discovery tests' network namespace
  python3-zeroconf
  # beacon payload ciphers: ChaCha20-Poly1305 and SHA-512 (Crypto++)
  libcrypto++-dev
  # ultrasonic modem: KISS FFT (float); FFTW3 only as the demodulator benchmark's anchor
  libkissfft-dev libfftw3-dev
  # ultrasonic receiver: microphone capture where a capture device exists;
  # ALSA's pulse plugin is the PortAudio test's capture device (a private PulseAudio)
  portaudio19-dev libasound2-dev libasound2-plugins
  # BYOD: Boost.Signals2 (header-only) for the device-list signals
  libboost-dev
  # application core: colour profile descriptions (lcms2)
  liblcms2-dev
  # file transfer: socat is the transfer benchmark's raw loopback copy anchor
  socat
  # bug reports: zip archives of the logs (minizip); unzip checks them in tests, zip is
  # the zipping benchmark's anchor
  libminizip-dev unzip zip
  # application fonts and text measurement in tests: DejaVu Sans (Latin, Cyrillic,
  # Vietnamese); WenQuanYi Micro Hei is the fallback for Chinese, Japanese kana, Korean
  # Hangul and the full-width punctuation of the texts; Loma draws the Thai interface
  fonts-dejavu-core fonts-wqy-microhei fonts-tlwg-loma-otf
  # interface translations: lrelease and the Qt5LinguistTools CMake module; curl is the
  # web-open listener's outside client in tests
  qttools5-dev qttools5-dev-tools curl
  # developer statistics page: a real browser loads it in a slow test
  chromium-headless-shell
  # mini-mode edge button: pointer enter and leave from Qt's xcb events
  libxcb1-dev
  # messaging base library: the monitor's reports and remote requests (jsoncpp)
  libjsoncpp-dev
  # helper daemon calls: the Thrift generator (build time) and C++ library
  thrift-compiler libthrift-dev
  # BYOD page: the test sound's media player and its GStreamer back end
  qtmultimedia5-dev libqt5multimedia5-plugins
  # messaging base library: the store's page codec (SQLCipher); the sqlcipher and
  # sqlite3 command-line programs read its files in tests
  libsqlcipher-dev sqlcipher sqlite3
  # the installed base library's consumer test also links SQLite itself
  libsqlite3-dev
  # RTCP: tshark decodes our packets from a file; GStreamer's rtpbin answers our RTP
  # and sender reports in the tests (non-interactive: tshark keeps no capture rights)
  tshark gstreamer1.0-tools gstreamer1.0-plugins-good gstreamer1.0-plugins-bad
  # RTP transport: GStreamer's H.264 decoder for the receiver of the loss test and the benchmark
  gstreamer1.0-libav
  # statistics page: the frame-rate and delay charts
  libqt5charts5-dev
  # messaging base library: the HTTP client's response parser (http-parser); nginx
  # serves its keep-alive test
  libhttp-parser-dev nginx
  # RTMP client: nginx with its RTMP module is the tests' real RTMP server
  libnginx-mod-rtmp
  # whole-program test: a private session bus, the accessibility bus launcher and
  # registry, and the accessibility tree reader
  dbus-daemon at-spi2-core libatspi2.0-dev
)

# One dpkg-query for the whole list: a query per package cost seconds per build.
declare -A installed=()
while IFS=$'\t' read -r name status; do
  if [ "$status" = "install ok installed" ]; then installed["$name"]=1; fi
done < <(dpkg-query -W -f='${Package}\t${Status}\n' "${PACKAGES[@]}" 2>/dev/null || true)
missing=()
for p in "${PACKAGES[@]}"; do
  [ -n "${installed[$p]:-}" ] || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
echo "Installing: ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq
$SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
