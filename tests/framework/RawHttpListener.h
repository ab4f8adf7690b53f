#pragma once
// A one-request HTTP listener on 127.0.0.1 for tests that must see a request exactly as it was
// sent (its header lines): it accepts one connection, keeps the request's head and body, answers
// with a canned reply and closes. Runs on its own thread; Request() waits for it.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <future>
#include <string>
#include <thread>

class RawHttpListener {
public:
    explicit RawHttpListener(std::string reply = "HTTP/1.1 200 OK\r\nContent-Length: 2\r\nConnection: close\r\n\r\n{}")
        : reply(std::move(reply)) {
        server = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        address.sin_port = 0;
        ::bind(server, reinterpret_cast<sockaddr*>(&address), sizeof(address));
        ::listen(server, 1);
        socklen_t length = sizeof(address);
        ::getsockname(server, reinterpret_cast<sockaddr*>(&address), &length);
        port = ntohs(address.sin_port);
        worker = std::thread([this] { Serve(); });
    }
    ~RawHttpListener() {
        ::shutdown(server, SHUT_RDWR);
        ::close(server);
        if (worker.joinable()) worker.join();
    }
    RawHttpListener(const RawHttpListener&) = delete;
    RawHttpListener& operator=(const RawHttpListener&) = delete;

    [[nodiscard]] std::string Url(const std::string& path = "/") const {
        return "http://127.0.0.1:" + std::to_string(port) + path;
    }
    // The request's text (head and body); empty when none came within the time.
    [[nodiscard]] std::string Request(std::chrono::seconds wait = std::chrono::seconds(5)) {
        if (received.wait_for(wait) != std::future_status::ready) return {};
        return received.get();
    }

private:
    void Serve() {
        int client = ::accept(server, nullptr, nullptr);
        if (client < 0) {
            done.set_value({});
            return;
        }
        std::string text;
        char buffer[4096];
        // The head, then as much body as Content-Length says.
        while (true) {
            auto n = ::recv(client, buffer, sizeof(buffer), 0);
            if (n <= 0) break;
            text.append(buffer, static_cast<size_t>(n));
            auto headEnd = text.find("\r\n\r\n");
            if (headEnd == std::string::npos) continue;
            size_t bodyLength = 0;
            auto at = text.find("Content-Length: ");
            if (at != std::string::npos && at < headEnd) bodyLength = std::stoul(text.substr(at + 16));
            if (text.size() >= headEnd + 4 + bodyLength) break;
        }
        ::send(client, reply.data(), reply.size(), MSG_NOSIGNAL);
        ::close(client);
        done.set_value(text);
    }

    std::string reply;
    int server = -1;
    int port = 0;
    std::promise<std::string> done;
    std::future<std::string> received = done.get_future();
    std::thread worker;
};
