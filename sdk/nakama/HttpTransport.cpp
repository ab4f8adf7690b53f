#include "sdk/nakama/HttpTransport.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <map>
#include <mutex>

#include <curl/curl.h>

namespace {

void InitCurlOnce() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

// Loopback never goes through a proxy; other hosts follow the environment as curl would.
std::string NoProxyList() {
    std::string list;
    for (const char* name : {"no_proxy", "NO_PROXY"}) {
        if (const char* value = std::getenv(name); value && *value) {
            list = value;
            break;
        }
    }
    if (!list.empty()) list += ",";
    return list + "localhost,127.0.0.1,::1";
}

constexpr double kLookBeforeWaitingSeconds = 0.0002;

}  // namespace

struct Transfer {
    CURL* easy = nullptr;
    curl_slist* headers = nullptr;
    std::string response;
    size_t maxResponseBytes = 0;
    bool tooLarge = false;
    char errorText[CURL_ERROR_SIZE] = {};
    TaskCompletionSource<HttpResponse> source;

    Transfer() = default;
    Transfer(const Transfer&) = delete;
    Transfer& operator=(const Transfer&) = delete;
    ~Transfer() {
        if (headers) curl_slist_free_all(headers);
        if (easy) curl_easy_cleanup(easy);
    }

    static size_t Write(char* data, size_t size, size_t count, void* self) {
        auto* transfer = static_cast<Transfer*>(self);
        size_t bytes = size * count;
        if (transfer->response.size() + bytes > transfer->maxResponseBytes) {
            transfer->tooLarge = true;
            return 0;  // ends the transfer with a write error
        }
        transfer->response.append(data, bytes);
        return bytes;
    }

    HttpResponse Result(CURLcode code) {
        HttpResponse out;
        if (code == CURLE_OK) {
            out.outcome = HttpResponse::Outcome::Completed;
            curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &out.status);
            out.body = std::move(response);
            return out;
        }
        if (tooLarge || code == CURLE_FILESIZE_EXCEEDED) {
            out.outcome = HttpResponse::Outcome::TooLarge;
            out.error = "the reply is larger than " + std::to_string(maxResponseBytes) + " bytes";
        } else {
            out.outcome = code == CURLE_OPERATION_TIMEDOUT ? HttpResponse::Outcome::TimedOut
                                                            : HttpResponse::Outcome::Failed;
            out.error = errorText[0] ? errorText : curl_easy_strerror(code);
        }
        return out;
    }
};

struct HttpTransport::Impl {
    CURLM* multi = nullptr;
    std::map<CURL*, std::unique_ptr<Transfer>> transfers;
    LoopHook pump;
    std::string noProxy = NoProxyList();
    bool loopGone = false;  // the loop that moved the transfers has ended

    Impl() : multi(curl_multi_init()) {}
    Impl(const Impl&) = delete;
    Impl& operator=(const Impl&) = delete;

    ~Impl() {
        auto cancelled = TakeAll();
        curl_multi_cleanup(multi);
        Cancel(cancelled, "the HTTP client was closed");
    }

    std::map<CURL*, std::unique_ptr<Transfer>> TakeAll() {
        auto taken = std::move(transfers);
        transfers.clear();
        for (auto& [easy, transfer] : taken) curl_multi_remove_handle(multi, easy);
        return taken;
    }

    static void Cancel(std::map<CURL*, std::unique_ptr<Transfer>>& cancelled, const char* why) {
        for (auto& [easy, transfer] : cancelled) {
            HttpResponse response;
            response.outcome = HttpResponse::Outcome::Cancelled;
            response.error = why;
            transfer->source.TrySetResult(std::move(response));
        }
    }

    // Nothing moves the transfers once their loop has ended: they end as cancelled now, so no
    // caller is left waiting on them (and holding what its frame holds) for ever.
    void OnLoopGone() {
        loopGone = true;
        auto cancelled = TakeAll();
        Cancel(cancelled, "the main loop has ended");
    }

    // Moves the transfers along and finishes those that are done; returns whether any was under
    // way. `maxWait` seconds may be spent waiting for their sockets, but only while a transfer
    // runs (curl_multi_poll would wait that long even with none, and the idle time belongs to
    // the loop's other pumps, whose replies would sit unread behind this one).
    bool Pump(double maxWait) {
        if (transfers.empty()) return false;
        int running = 0;
        curl_multi_perform(multi, &running);
        if (maxWait > 0 && running > 0) {
            // A reply on a near line is often in within tens of microseconds: looking again for
            // that long costs less than going to sleep and being woken for it.
            using Steady = std::chrono::steady_clock;
            const int before = running;
            const auto start = Steady::now();
            const auto until = start + std::chrono::duration_cast<Steady::duration>(
                                           std::chrono::duration<double>(std::min(maxWait, kLookBeforeWaitingSeconds)));
            while (running == before && Steady::now() < until) curl_multi_perform(multi, &running);
            const double left = maxWait - std::chrono::duration<double>(Steady::now() - start).count();
            if (running == before && left > 0) {
                int ms = static_cast<int>(std::floor(std::min(left, 1.0) * 1000));
                curl_multi_poll(multi, nullptr, 0, ms, nullptr);
                curl_multi_perform(multi, &running);
            }
        }
        std::vector<std::pair<std::unique_ptr<Transfer>, CURLcode>> finished;
        int queued = 0;
        while (CURLMsg* message = curl_multi_info_read(multi, &queued)) {
            if (message->msg != CURLMSG_DONE) continue;
            auto it = transfers.find(message->easy_handle);
            CURLcode code = message->data.result;
            curl_multi_remove_handle(multi, message->easy_handle);
            if (it == transfers.end()) continue;
            finished.emplace_back(std::move(it->second), code);
            transfers.erase(it);
        }
        // Completions resume their callers, which may start requests or drop this transport:
        // nothing of `this` is touched from here on.
        for (auto& [transfer, code] : finished) transfer->source.TrySetResult(transfer->Result(code));
        return true;
    }

    Task<HttpResponse> Start(HttpRequest request) {
        if (loopGone) {
            HttpResponse cancelled;
            cancelled.outcome = HttpResponse::Outcome::Cancelled;
            cancelled.error = "the main loop has ended";
            return FromResult(std::move(cancelled));
        }
        auto transfer = std::make_unique<Transfer>();
        transfer->easy = curl_easy_init();
        transfer->maxResponseBytes = request.maxResponseBytes;
        CURL* easy = transfer->easy;
        auto task = transfer->source.GetTask();
        if (!easy) {
            HttpResponse failed;
            failed.error = "could not create a transfer";
            transfer->source.TrySetResult(std::move(failed));
            return task;
        }
        curl_easy_setopt(easy, CURLOPT_URL, request.url.c_str());
        curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
        curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
        curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 0L);
        curl_easy_setopt(easy, CURLOPT_NOPROXY, noProxy.c_str());
        curl_easy_setopt(easy, CURLOPT_USERAGENT, "pemtar");
        curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, transfer->errorText);
        curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &Transfer::Write);
        curl_easy_setopt(easy, CURLOPT_WRITEDATA, transfer.get());
        curl_easy_setopt(easy, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(request.maxResponseBytes));
        if (request.timeoutSeconds > 0) {
            long ms = std::max(1L, static_cast<long>(request.timeoutSeconds * 1000));
            curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, ms);
            curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, ms);
        }
        // Certificates and host names are always checked; a caller may only narrow whom it trusts.
        curl_easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L);
        curl_easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 2L);
        if (!request.trustedCertificatesPem.empty()) {
            curl_blob blob{request.trustedCertificatesPem.data(), request.trustedCertificatesPem.size(),
                           CURL_BLOB_COPY};
            curl_easy_setopt(easy, CURLOPT_CAINFO_BLOB, &blob);
            curl_easy_setopt(easy, CURLOPT_CAPATH, nullptr);
        }

        const std::string& method = request.method;
        if (method == "GET") {
            curl_easy_setopt(easy, CURLOPT_HTTPGET, 1L);
        } else if (method == "HEAD") {
            curl_easy_setopt(easy, CURLOPT_NOBODY, 1L);
        } else {
            if (method != "POST") curl_easy_setopt(easy, CURLOPT_CUSTOMREQUEST, method.c_str());
            if (method == "POST" || !request.body.empty()) {
                curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(request.body.size()));
                curl_easy_setopt(easy, CURLOPT_COPYPOSTFIELDS, request.body.c_str());
            }
        }
        for (const auto& [name, value] : request.headers) {
            transfer->headers = curl_slist_append(transfer->headers, (name + ": " + value).c_str());
        }
        // curl would otherwise wait a second for a "100 Continue" before sending larger bodies.
        transfer->headers = curl_slist_append(transfer->headers, "Expect:");
        curl_easy_setopt(easy, CURLOPT_HTTPHEADER, transfer->headers);

        if (curl_multi_add_handle(multi, easy) != CURLM_OK) {
            HttpResponse failed;
            failed.error = "could not start the transfer";
            transfer->source.TrySetResult(std::move(failed));
            return task;
        }
        transfers.emplace(easy, std::move(transfer));
        return task;
    }
};

HttpTransport::HttpTransport(MainLoop* loop) {
    InitCurlOnce();
    impl = std::make_shared<Impl>();
    MainLoop& target = loop ? *loop : MainLoop::Require();
    std::weak_ptr<Impl> weak = impl;
    // Goes with the loop's last copy of the pump: when the loop ends first, the transfers end.
    struct LoopWatch {
        std::weak_ptr<Impl> impl;
        ~LoopWatch() {
            if (auto alive = impl.lock()) alive->OnLoopGone();
        }
    };
    auto watch = std::make_shared<LoopWatch>();
    watch->impl = weak;
    impl->pump = target.AddNetworkPump([weak, watch](double maxWait) {
        // Held for the pump's length: a completion may drop the transport meanwhile.
        if (auto self = weak.lock()) return self->Pump(maxWait);
        return false;
    }, [weak] {
        // Every transfer is a reply someone waits for.
        auto self = weak.lock();
        return self && !self->transfers.empty();
    });
}

HttpTransport::~HttpTransport() {
    auto dying = std::move(impl);  // a Send from a completion below finds no transport
    dying.reset();
}

Task<HttpResponse> HttpTransport::Send(HttpRequest request) {
    if (!impl) {
        HttpResponse cancelled;
        cancelled.outcome = HttpResponse::Outcome::Cancelled;
        cancelled.error = "the HTTP client was closed";
        return FromResult(std::move(cancelled));
    }
    return impl->Start(std::move(request));
}

size_t HttpTransport::Pending() const { return impl ? impl->transfers.size() : 0; }
