#!/usr/bin/env bash
# Installs the Debian packages of the project: the program's alone
# ("deps.sh program") or the program's and the tests' (default). Idempotent;
# does nothing when all of them are present.
set -euo pipefail

# What building and running the program needs (scripts/run.sh installs these
# alone and configures with -DBUILD_TESTING=OFF).
PROGRAM_PACKAGES=(
  # toolchain
  build-essential cmake ninja-build ccache pkg-config
  # the linker (mold): a fraction of ld.bfd's time for the many test binaries
  mold
  # mimalloc, preloaded into the compilers (cmake/kv_hugepages.cmake)
  libmimalloc2.0
  # logging
  libspdlog-dev libfmt-dev
  # video source contents, displays and windows over X11
  libx11-dev libxrandr-dev libyuv-dev qtbase5-dev
  # USB dongle link: HID devices (hidapi), pointer events (XTest)
  libhidapi-dev libxtst-dev
  # transport runtime (standalone asio)
  libasio-dev
  # the file-share history's file types: the MIME database (shared-mime-info)
  shared-mime-info
  # x264 input pictures for the frame pool
  libx264-dev
  # HTTP client library (ovx_http); cpp-httplib for its test server, netbase for /etc/services
  libcurl4-openssl-dev libssl-dev libcpp-httplib-dev netbase
  # pixel processors and software encoders: libyuv, x264, the swscale image context
  libswscale-dev libavcodec-dev libavutil-dev
  # screen and window capture over X11 (XShm, Damage, Composite, XFixes), frame queues
  libxext-dev libxdamage-dev libxcomposite-dev libxfixes-dev libreaderwriterqueue-dev
  # session security: packet ciphers (OpenSSL 3 EVP), key agreement (libsodium); JSON for
  # context info and transfer messages
  libssl-dev libsodium-dev nlohmann-json3-dev
  # audio encoders: Opus
  libopus-dev
  # virtual microphone: resampling to the audio driver's format
  libswresample-dev
  # system-audio capture and audio devices over PulseAudio (the client library)
  libpulse-dev
  # the system CA bundle that the messaging library's TLS loads by default
  ca-certificates
  # property lists (XML and binary): bundles' Info.plist, the system-extension database
  libplist-dev
  # beacon payload ciphers: ChaCha20-Poly1305 and SHA-512 (Crypto++)
  libcrypto++-dev
  # ultrasonic modem: KISS FFT (float)
  libkissfft-dev
  # ultrasonic receiver: microphone capture where a capture device exists
  portaudio19-dev libasound2-dev
  # BYOD: Boost.Signals2 (header-only) for the device-list signals
  libboost-dev
  # application core: colour profile descriptions (lcms2)
  liblcms2-dev
  # bug reports: zip archives of the logs (minizip)
  libminizip-dev
  # application fonts: DejaVu Sans (Latin, Cyrillic, Vietnamese); WenQuanYi Micro Hei is the
  # fallback for Chinese, Japanese kana, Korean Hangul and the full-width punctuation of the
  # texts; Loma draws the Thai interface
  fonts-dejavu-core fonts-wqy-microhei fonts-tlwg-loma-otf
  # interface translations: lrelease and the Qt5LinguistTools CMake module
  qttools5-dev qttools5-dev-tools
  # mini-mode edge button: pointer enter and leave from Qt's xcb events
  libxcb1-dev
  # messaging base library: the monitor's reports and remote requests (jsoncpp)
  libjsoncpp-dev
  # helper daemon calls: the Thrift generator (build time) and C++ library
  thrift-compiler libthrift-dev
  # BYOD page: the test sound's media player and its GStreamer back end
  qtmultimedia5-dev libqt5multimedia5-plugins gstreamer1.0-plugins-good
  # messaging base library: the store's page codec (SQLCipher)
  libsqlcipher-dev
  # statistics page: the frame-rate and delay charts
  libqt5charts5-dev
  # rounded dialogs without a compositing manager: whether one runs (QX11Info)
  libqt5x11extras5-dev
  # messaging base library: the HTTP client's response parser (http-parser)
  libhttp-parser-dev
  # scan login: the QR code of the login code id (libqrencode; libqrencode4 at run time)
  libqrencode-dev libqrencode4
  # "Show in folder": the file manager's call on the session bus (dbus-send), else the
  # folder through xdg-open
  dbus-bin xdg-utils
)

# What only the tests, benchmarks and package checks build or run
# (scripts/test.sh adds these): the test frameworks, the peers' libraries,
# outside peers and tools, daemons, a headless browser.
TEST_PACKAGES=(
  # GoogleTest, GoogleMock and Google Benchmark
  libgtest-dev libgmock-dev libbenchmark-dev
  # forward error correction: ISA-L, only for the oracle test and the benchmark
  libisal-dev
  # mirror-audio receiver end (a test peer): Ogg Opus dump
  libogg-dev
  # GnuTLS: an independent TLS peer of the messaging library's TLS tests
  libgnutls28-dev
  # FFTW3: the ultrasonic demodulator benchmark's anchor
  libfftw3-dev
  # whole-program test: the accessibility tree reader
  libatspi2.0-dev
  # sanitizer and fuzz builds
  clang libclang-rt-14-dev
  # the Debian packages: dpkg-shlibdeps computes their Depends, lintian checks them
  dpkg-dev lintian
  # the program package's desktop entry and AppStream metadata checks
  desktop-file-utils appstream
  # X11 tests: a private X server; a window manager and a compositing manager for the
  # dialogs' look with and without one; imagemagick's import takes the screenshots,
  # hsetroot paints the root as a compositing manager shows it (_XROOTPMAP_ID)
  xvfb xauth openbox xcompmgr imagemagick hsetroot
  # the quit key tests switch the X server's keyboard layout (setxkbmap)
  x11-xkb-utils
  # FFmpeg's command: the capture and compression-session benchmarks' anchor, the
  # whole-program test's screenshots; the x264 command for benchmarks
  ffmpeg x264
  # the mirror-audio receiver's Ogg Opus check (opusdec)
  opus-tools
  # network namespaces for the address-monitoring tests; packet loss where the kernel
  # has no netem
  iproute2 util-linux nftables
  # the tests' private PulseAudio daemon and its tools (pactl, pacat); ALSA's pulse plugin
  # is the PortAudio test's capture device
  pulseaudio pulseaudio-utils libasound2-plugins
  # pipes: the openssl command is the throughput benchmark's cipher anchor
  openssl
  # mDNS service registration in the discovery tests' network namespace
  python3-zeroconf
  # file transfer: socat is the transfer benchmark's raw loopback copy anchor
  socat
  # bug reports: unzip checks the archives, zip is the zipping benchmark's anchor
  unzip zip
  # the web-open listener's outside client
  curl
  # developer statistics page: a real browser loads it in a slow test
  chromium-headless-shell
  # the sqlcipher and sqlite3 command-line programs read the message store in tests
  sqlcipher sqlite3
  # the installed base library's consumer test also links SQLite itself
  libsqlite3-dev
  # RTCP: tshark decodes our packets from a file; GStreamer's rtpbin answers our RTP
  # and sender reports in the tests (non-interactive: tshark keeps no capture rights)
  tshark gstreamer1.0-tools gstreamer1.0-plugins-bad
  # RTP transport: GStreamer's H.264 decoder for the receiver of the loss test and the benchmark
  gstreamer1.0-libav
  # nginx serves the HTTP client's keep-alive test; with its RTMP module it is the tests'
  # real RTMP server
  nginx libnginx-mod-rtmp
  # whole-program test and "Show in folder" tests: a private session bus, the
  # accessibility bus launcher and registry
  dbus-daemon at-spi2-core
  # the scan-login page's test decodes the QR code it shows (zbarimg)
  zbar-tools
)

# "program": what building and running the program needs; "all" (the
# default): that and what the tests need.
case "${1:-all}" in
  program) PACKAGES=("${PROGRAM_PACKAGES[@]}") ;;
  all) PACKAGES=("${PROGRAM_PACKAGES[@]}" "${TEST_PACKAGES[@]}") ;;
  *) echo "usage: $0 [program|all]" >&2; exit 2 ;;
esac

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
