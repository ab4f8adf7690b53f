#pragma once
// What the system says of one network interface, for the main screen's diagnostics: read from
// the system's interface list and written out field by field for the log.
#include <cstdint>
#include <string>
#include <vector>

enum class NetworkOperationalStatus { Up = 1, Down = 2, Testing = 3, Unknown = 4, Dormant = 5, NotPresent = 6, LowerLayerDown = 7 };
enum class NetworkInterfaceKind { Unknown = 1, Ethernet = 6, Loopback = 24, Wireless80211 = 71, Tunnel = 131 };

// One interface as the system lists it, with its unicast addresses in the system's order.
struct SystemNetworkInterface {
    std::string name;
    NetworkOperationalStatus status = NetworkOperationalStatus::Unknown;
    NetworkInterfaceKind type = NetworkInterfaceKind::Unknown;
    int64_t speed = -1;  // bits per second; -1 when the system does not say
    bool supportsMulticast = false;
    std::vector<std::string> unicastAddresses;
};

struct NetworkInterfaceView {
    NetworkOperationalStatus OperationalStatus = NetworkOperationalStatus::Unknown;
    NetworkInterfaceKind NetworkInterfaceType = NetworkInterfaceKind::Unknown;
    std::string Name;
    bool IsReceiveOnly = false;
    std::string Id;
    std::string Description;
    int64_t Speed = -1;
    bool SupportsMulticast = false;
    bool GetIsNetworkAvailable = false;  // whether any network is up, the same for every interface

    NetworkInterfaceView() = default;
    NetworkInterfaceView(const SystemNetworkInterface& system, bool networkAvailable);

    // Each field on a line of its own: its name, a colon and the value.
    [[nodiscard]] std::string ToString() const;
};

// The system's interfaces, in its order.
[[nodiscard]] std::vector<SystemNetworkInterface> ReadSystemNetworkInterfaces();
// Whether an interface other than loopback is up.
[[nodiscard]] bool IsNetworkAvailable(const std::vector<SystemNetworkInterface>& interfaces);
[[nodiscard]] const char* ToString(NetworkOperationalStatus status);
[[nodiscard]] const char* ToString(NetworkInterfaceKind type);
