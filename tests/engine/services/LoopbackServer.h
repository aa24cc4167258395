/*
 * Accepts connections one after another on a background thread and records the first line of each
 * request for the test to read. The constructor binds and listens before it starts the thread, so
 * port() and Url() are valid as soon as it returns. Test and server thread share stop_, which is
 * atomic, and requests_, which the mutex guards; held_ belongs to the thread until the destructor
 * has joined it.
 */
#pragma once
// A tiny HTTP server on 127.0.0.1 for fetch tests: answers each request with one fixed reply,
// or holds the connection silent. It serves until destroyed, and never longer than 30 s.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace sl::test {

class LoopbackServer {
 public:
  // status 0: accept and never answer.
  LoopbackServer(int status, std::string body) : status_(status), body_(std::move(body)) {
    fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
    int one = 1;
    ::setsockopt(fd_, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 lets the system pick a free port, which getsockname then reports, so tests running
    // side by side do not collide.
    addr.sin_port = 0;
    ::bind(fd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
    ::listen(fd_, 8);
    socklen_t len = sizeof addr;
    ::getsockname(fd_, reinterpret_cast<sockaddr*>(&addr), &len);
    port_ = ntohs(addr.sin_port);
    thread_ = std::thread([this] { Serve(); });
  }
  ~LoopbackServer() {
    // The join must come before the closes, because Serve uses fd_ and held_ until it returns. An
    // idle server notices stop_ within about 50 ms.
    stop_ = true;
    thread_.join();
    for (int c : held_) ::close(c);
    ::close(fd_);
  }

  int port() const { return port_; }
  std::string Url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(port_) + path; }
  std::vector<std::string> requests() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return requests_;
  }

  // A loopback port with nothing listening on it.
  static int ClosedPort() {
    // Bound but never listening, then closed: connecting is refused as long as no other program
    // takes the port in the meantime.
    int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
    socklen_t len = sizeof addr;
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len);
    ::close(fd);
    return ntohs(addr.sin_port);
  }

 private:
  void Serve() {
    auto until = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (!stop_ && std::chrono::steady_clock::now() < until) {
      pollfd p{fd_, POLLIN, 0};
      // The short wait brings the loop back to check stop_ and the time limit even when no client
      // comes.
      if (::poll(&p, 1, 50) <= 0) continue;
      int c = ::accept(fd_, nullptr, nullptr);
      if (c < 0) continue;
      std::string request = ReadHead(c);
      {
        std::lock_guard<std::mutex> lock(mutex_);
        // Keeps only the request line, such as "GET /a HTTP/1.1"; without a line break find gives
        // npos and the whole text is kept.
        requests_.push_back(request.substr(0, request.find("\r\n")));
      }
      if (status_ == 0) {
        // Left open so that the client meets silence rather than a closed connection.
        held_.push_back(c);
        continue;
      }
      std::string reply = "HTTP/1.1 " + std::to_string(status_) + " X\r\nContent-Type: application/json\r\n" +
                          "Content-Length: " + std::to_string(body_.size()) + "\r\nConnection: close\r\n\r\n" + body_;
      ::send(c, reply.data(), reply.size(), MSG_NOSIGNAL);
      ::close(c);
    }
  }
  static std::string ReadHead(int c) {
    std::string head;
    char buf[1024];
    // The blank line may arrive split over two reads, so the whole text so far is searched.
    // Reading also ends at 64 KiB, after 2 s of silence or when the client closes, and returns
    // what has come.
    while (head.find("\r\n\r\n") == std::string::npos && head.size() < 65536) {
      pollfd p{c, POLLIN, 0};
      if (::poll(&p, 1, 2000) <= 0) break;
      ssize_t n = ::recv(c, buf, sizeof buf, 0);
      if (n <= 0) break;
      head.append(buf, static_cast<size_t>(n));
    }
    return head;
  }

  int status_;
  std::string body_;
  int fd_ = -1;
  int port_ = 0;
  std::atomic<bool> stop_{false};
  std::thread thread_;
  std::vector<int> held_;
  mutable std::mutex mutex_;
  std::vector<std::string> requests_;
};

}  // namespace sl::test
