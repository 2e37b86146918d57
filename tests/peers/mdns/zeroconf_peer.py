# Registers one receiver with python3-zeroconf and stays until terminated.
# Arguments: instance name, host name, A address, complemented pin code.
import signal
import socket
import sys
import time

from zeroconf import IPVersion, ServiceInfo, Zeroconf

instance, host, address, pin = sys.argv[1:5]
properties = {
    "pin_code": pin,
    "hotspot_ssid": "Lab-Room",
    "receiver_app_version": "6.0.3",
    "bssid": "a4:5e:60:01:02:0c",
    "support_multiple": "true",
    "receiver_mgnt_metadata": "c2NyYW1ibGVk",
    "device_type": "box",
    "brand_type": "zentor",
    "uuid": "77aa",
}
info = ServiceInfo(
    "_zentormobile._tcp.local.",
    instance + "._zentormobile._tcp.local.",
    port=7382,
    properties=properties,
    server=host + ".local.",
    addresses=[socket.inet_aton(address)],
)
zc = Zeroconf(ip_version=IPVersion.V4Only)
zc.register_service(info)
print("ready", flush=True)
signal.signal(signal.SIGTERM, lambda *_: (zc.close(), sys.exit(0)))
while True:
    time.sleep(1)
