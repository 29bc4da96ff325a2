/*
 * Checks that a node refuses to listen when its TLS files cannot be read, and that loading a JSON
 * file fills the settings it names, keeps the others and reports failure through the error string.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "server/Server.h"

namespace {

// A node told to speak TLS does not start without its certificate and key.
TEST(ServerSettingsTest, TlsNeedsItsFiles) {
    server::ServerSettings s;
    // Port 0 lets the system pick a free port, so a port in use cannot be why listen fails.
    s.port = 0;
    s.certificate = "/nonexistent/cert.pem";
    s.privateKey = "/nonexistent/key.pem";
    server::Server node(s);
    std::string error;
    EXPECT_FALSE(node.listen(error));
    EXPECT_TRUE(error.starts_with("TLS")) << error;
}

TEST(ServerSettingsTest, FileValuesAndErrors) {
    // The process id keeps test runs at the same time out of each other's folder.
    const auto dir = std::filesystem::temp_directory_path() / ("wrendle-server-settings-" + std::to_string(getpid()));
    std::filesystem::create_directories(dir);
    const std::string good = dir / "good.json", bad = dir / "bad.json";
    std::ofstream(good) << R"({"port": 9000, "maxRooms": 3, "redis": "127.0.0.1:6379", "rateLimit": 5.5, "threads": 3,
                         "matchIdleSeconds": 5, "maxConnectionsPerAddress": 2, "sendQueueBytes": 4096})";
    // Valid JSON with a string where a number belongs: the type is refused, not the syntax.
    std::ofstream(bad) << R"({"port": "nine"})";
    server::ServerSettings s;
    std::string error;
    ASSERT_TRUE(s.loadFile(good, error)) << error;
    EXPECT_EQ(s.port, 9000);
    EXPECT_EQ(s.maxRooms, 3u);
    EXPECT_EQ(s.redis, "127.0.0.1:6379");
    EXPECT_EQ(s.rateLimit, 5.5);
    EXPECT_EQ(s.threads, 3);
    EXPECT_EQ(s.matchIdleSeconds, 5);
    EXPECT_EQ(s.maxConnectionsPerAddress, 2u);
    EXPECT_EQ(s.sendQueueBytes, 4096u);
    EXPECT_EQ(s.maxMatchSeconds, 600);  // untouched
    EXPECT_EQ(s.maxConnections, 5000u);  // untouched
    EXPECT_FALSE(s.loadFile(bad, error));
    EXPECT_FALSE(s.loadFile(dir / "missing.json", error));
    // The string was used by the loads before, so the name shows the message belongs to this one.
    EXPECT_NE(error.find("missing.json"), std::string::npos);
    std::filesystem::remove_all(dir);
}

}  // namespace
