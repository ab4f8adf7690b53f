/*
 * Lists the machine's network interfaces with getifaddrs, completes each from the kernel's files
 * under /sys/class/net and turns the result into text. The reader folds the system's entries into
 * one record per interface name. IsNetworkAvailable then judges the whole list, and its answer is
 * handed to each view together with one record, so the list has to be read before a view can be
 * filled from it.
 */
#include "home/NetworkInterfaceView.h"

#include <arpa/inet.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <netinet/in.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>

namespace {

// A file that is missing or cannot be read gives an empty string, not an error. The callers rely
// on this: an empty text matches no known state or type and is not a number, so they fall through
// to their defaults.
std::string ReadLine(const std::filesystem::path& path) {
    std::ifstream in(path);
    std::string line;
    std::getline(in, line);
    return line;
}

NetworkOperationalStatus StatusOf(const std::string& name, unsigned flags) {
    const std::string state = ReadLine(std::filesystem::path("/sys/class/net") / name / "operstate");
    if (state == "up") return NetworkOperationalStatus::Up;
    if (state == "down") return NetworkOperationalStatus::Down;
    if (state == "testing") return NetworkOperationalStatus::Testing;
    if (state == "dormant") return NetworkOperationalStatus::Dormant;
    if (state == "notpresent") return NetworkOperationalStatus::NotPresent;
    if (state == "lowerlayerdown") return NetworkOperationalStatus::LowerLayerDown;
    // Loopback and some virtual links say "unknown"; their flags tell whether they carry traffic.
    if ((flags & IFF_UP) && (flags & IFF_RUNNING)) return NetworkOperationalStatus::Up;
    return NetworkOperationalStatus::Unknown;
}

// The order of the tests matters. A wireless link commonly reports type 1 as well, so its folder
// is looked for before the type file, or it would count as Ethernet.
NetworkInterfaceKind TypeOf(const std::string& name, unsigned flags) {
    if (flags & IFF_LOOPBACK) return NetworkInterfaceKind::Loopback;
    const auto folder = std::filesystem::path("/sys/class/net") / name;
    // With an error code exists does not throw; a failed look-up counts as no wireless folder.
    std::error_code error;
    if (std::filesystem::exists(folder / "wireless", error)) return NetworkInterfaceKind::Wireless80211;
    const std::string type = ReadLine(folder / "type");
    if (type == "1") return NetworkInterfaceKind::Ethernet;
    if (type == "65534" || type == "768" || type == "769" || type == "776" || type == "778") {
        return NetworkInterfaceKind::Tunnel;
    }
    return NetworkInterfaceKind::Unknown;
}

int64_t SpeedOf(const std::string& name) {
    const std::string text = ReadLine(std::filesystem::path("/sys/class/net") / name / "speed");
    // The file holds megabits per second, so "1000" becomes 1000000000. An empty text or one that
    // is not a number makes stoll throw, and zero or a negative value fails the test; all of them
    // end as -1.
    try {
        const long long megabits = std::stoll(text);
        return megabits > 0 ? megabits * 1000000 : -1;
    } catch (const std::exception&) {
        return -1;
    }
}

// The address must not be null. A family other than IPv4 and IPv6 leaves the zeroed buffer alone
// and gives an empty string.
std::string AddressText(const sockaddr* address) {
    char text[INET6_ADDRSTRLEN] = {};
    if (address->sa_family == AF_INET) {
        inet_ntop(AF_INET, &reinterpret_cast<const sockaddr_in*>(address)->sin_addr, text, sizeof text);
    } else if (address->sa_family == AF_INET6) {
        inet_ntop(AF_INET6, &reinterpret_cast<const sockaddr_in6*>(address)->sin6_addr, text, sizeof text);
    }
    return text;
}

const char* Bool(bool value) { return value ? "True" : "False"; }

}  // namespace

std::vector<SystemNetworkInterface> ReadSystemNetworkInterfaces() {
    ifaddrs* list = nullptr;
    if (getifaddrs(&list) != 0) return {};
    // Frees the system's list on every way out, also when a string or vector throws.
    std::unique_ptr<ifaddrs, decltype(&freeifaddrs)> owned(list, &freeifaddrs);
    std::vector<SystemNetworkInterface> found;
    for (const ifaddrs* entry = list; entry; entry = entry->ifa_next) {
        if (!entry->ifa_name) continue;
        const std::string name = entry->ifa_name;
        // The system gives one entry per address, so a name can come up several times: eth0 with
        // one IPv4 and one IPv6 address ends as one record with two addresses. Status, type, speed
        // and multicast are taken from the first entry only.
        auto it = std::find_if(found.begin(), found.end(), [&](const auto& i) { return i.name == name; });
        if (it == found.end()) {
            SystemNetworkInterface added;
            added.name = name;
            added.status = StatusOf(name, entry->ifa_flags);
            added.type = TypeOf(name, entry->ifa_flags);
            added.speed = SpeedOf(name);
            added.supportsMulticast = (entry->ifa_flags & IFF_MULTICAST) != 0;
            found.push_back(std::move(added));
            // The insertion may have moved the vector's storage, so the iterator is taken again.
            it = std::prev(found.end());
        }
        // An entry may have no address at all; its interface is still listed.
        if (entry->ifa_addr && (entry->ifa_addr->sa_family == AF_INET || entry->ifa_addr->sa_family == AF_INET6)) {
            it->unicastAddresses.push_back(AddressText(entry->ifa_addr));
        }
    }
    return found;
}

// Tunnels are left out as well as loopback, so a machine with only lo and a tunnel up counts as
// offline. An interface of unknown kind that is up does count, and an empty list gives false.
bool IsNetworkAvailable(const std::vector<SystemNetworkInterface>& interfaces) {
    return std::any_of(interfaces.begin(), interfaces.end(), [](const auto& i) {
        return i.status == NetworkOperationalStatus::Up && i.type != NetworkInterfaceKind::Loopback &&
               i.type != NetworkInterfaceKind::Tunnel;
    });
}

// The system's name serves as name, id and description alike. IsReceiveOnly keeps its default, and
// the addresses are not carried over.
NetworkInterfaceView::NetworkInterfaceView(const SystemNetworkInterface& system, bool networkAvailable)
    : OperationalStatus(system.status),
      NetworkInterfaceType(system.type),
      Name(system.name),
      Id(system.name),
      Description(system.name),
      Speed(system.speed),
      SupportsMulticast(system.supportsMulticast),
      GetIsNetworkAvailable(networkAvailable) {}

std::string NetworkInterfaceView::ToString() const {
    std::string text;
    const auto line = [&text](const char* field, const std::string& value) {
        text += field;
        text += ": ";
        text += value;
        text += "\n";
    };
    // The leading colons are needed: inside this method the plain name finds the member and hides
    // the free functions.
    line("OperationalStatus", ::ToString(OperationalStatus));
    line("NetworkInterfaceType", ::ToString(NetworkInterfaceType));
    line("Name", Name);
    line("IsReceiveOnly", Bool(IsReceiveOnly));
    line("Id", Id);
    line("Description", Description);
    line("Speed", std::to_string(Speed));
    line("SupportsMulticast", Bool(SupportsMulticast));
    line("GetIsNetworkAvailable", Bool(GetIsNetworkAvailable));
    return text;
}

const char* ToString(NetworkOperationalStatus status) {
    switch (status) {
        case NetworkOperationalStatus::Up: return "Up";
        case NetworkOperationalStatus::Down: return "Down";
        case NetworkOperationalStatus::Testing: return "Testing";
        case NetworkOperationalStatus::Unknown: return "Unknown";
        case NetworkOperationalStatus::Dormant: return "Dormant";
        case NetworkOperationalStatus::NotPresent: return "NotPresent";
        case NetworkOperationalStatus::LowerLayerDown: return "LowerLayerDown";
    }
    // Reached only by a value outside the enumerators, such as one cast from a number.
    return "Unknown";
}

const char* ToString(NetworkInterfaceKind type) {
    switch (type) {
        case NetworkInterfaceKind::Unknown: return "Unknown";
        case NetworkInterfaceKind::Ethernet: return "Ethernet";
        case NetworkInterfaceKind::Loopback: return "Loopback";
        case NetworkInterfaceKind::Wireless80211: return "Wireless80211";
        case NetworkInterfaceKind::Tunnel: return "Tunnel";
    }
    return "Unknown";
}
