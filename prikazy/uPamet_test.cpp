// Where the room for new work is read from: MemAvailable, both versions of control groups and
// the resource limits, each given as files under a stand-in for / and limits passed in.
#include "uPamet.h"

#include "uSouborBodu.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr std::uint64_t MiB = std::uint64_t{1} << 20;
constexpr std::uint64_t GiB = std::uint64_t{1} << 30;

// 8 GiB available.
const std::pair<std::string, std::string> meminfo{
    "proc/meminfo", "MemTotal:       16777216 kB\nMemFree:         1048576 kB\n"
                    "MemAvailable:    8388608 kB\nBuffers:          123456 kB\n"};

std::string Status(std::uint64_t vmSize, std::uint64_t vmData) {
  return "Name:\tprogram\nVmPeak:\t" + std::to_string(vmSize / 1024 + 100) + " kB\nVmSize:\t" +
         std::to_string(vmSize / 1024) + " kB\nVmData:\t" + std::to_string(vmData / 1024) +
         " kB\nThreads:\t1\n";
}

std::string Cislo(std::uint64_t n) {
  return std::to_string(n) + "\n";
}

struct tPripadPameti {
  std::string nazev;
  std::vector<std::pair<std::string, std::string>> soubory; // path under the root, content
  std::uint64_t limitAS;
  std::uint64_t limitDat;
  std::uint64_t ocekavano;
};

class DostupnaPametZ : public testing::TestWithParam<tPripadPameti> {
protected:
  void SetUp() override {
    koren = std::filesystem::path(testing::TempDir()) /
            ("pamet_" + std::to_string(::getpid()) + "_" + GetParam().nazev);
    std::filesystem::remove_all(koren);
    for (const auto& [cesta, obsah] : GetParam().soubory) {
      const std::filesystem::path soubor = koren / cesta;
      std::filesystem::create_directories(soubor.parent_path());
      std::ofstream(soubor) << obsah;
    }
  }
  void TearDown() override { std::filesystem::remove_all(koren); }

  std::filesystem::path koren;
};

TEST_P(DostupnaPametZ, NejtesnejsiLimitVyhraje) {
  const tPripadPameti& p = GetParam();
  tZdrojePameti zdroje;
  zdroje.koren = koren.string();
  zdroje.limitAS = p.limitAS;
  zdroje.limitDat = p.limitDat;
  EXPECT_EQ(DostupnaPamet(zdroje), p.ocekavano);
}

const std::string v1 = "sys/fs/cgroup/memory";
const std::string v2 = "sys/fs/cgroup";

INSTANTIATE_TEST_SUITE_P(
    Pripady, DostupnaPametZ,
    testing::Values(
        // Nothing to read: no limit at all.
        tPripadPameti{"nic", {}, bezLimitu, bezLimitu, bezLimitu},
        tPripadPameti{"jenMemAvailable",
                      {meminfo, {"proc/self/cgroup", "0::/\n"}},
                      bezLimitu,
                      bezLimitu,
                      8 * GiB},
        // Version 1: the memory line's path under the memory hierarchy.
        tPripadPameti{"v1",
                      {meminfo,
                       {"proc/self/cgroup", "12:pids:/a\n4:memory:/docker/abc\n1:cpu:/b\n0::/\n"},
                       {v1 + "/docker/abc/memory.limit_in_bytes", Cislo(GiB)},
                       {v1 + "/docker/abc/memory.usage_in_bytes", Cislo(300 * MiB)}},
                      bezLimitu,
                      bezLimitu,
                      GiB - 300 * MiB},
        // Version 1 writes "no limit" as the largest page-aligned signed number.
        tPripadPameti{"v1BezLimitu",
                      {meminfo,
                       {"proc/self/cgroup", "4:memory:/a\n"},
                       {v1 + "/a/memory.limit_in_bytes", "9223372036854771712\n"},
                       {v1 + "/a/memory.usage_in_bytes", Cislo(GiB)}},
                      bezLimitu,
                      bezLimitu,
                      8 * GiB},
        tPripadPameti{"v1SdruzeneRadice",
                      {meminfo,
                       {"proc/self/cgroup", "3:cpuset,memory:/x\n"},
                       {v1 + "/x/memory.limit_in_bytes", Cislo(2 * GiB)},
                       {v1 + "/x/memory.usage_in_bytes", Cislo(GiB)}},
                      bezLimitu,
                      bezLimitu,
                      GiB},
        // In a container the mount's root is the container's own group, whatever the path says.
        tPripadPameti{"v1VKontejneru",
                      {meminfo,
                       {"proc/self/cgroup", "4:memory:/docker/abc\n"},
                       {v1 + "/memory.limit_in_bytes", Cislo(512 * MiB)},
                       {v1 + "/memory.usage_in_bytes", Cislo(12 * MiB)}},
                      bezLimitu,
                      bezLimitu,
                      500 * MiB},
        // Version 2.
        tPripadPameti{"v2",
                      {meminfo,
                       {"proc/self/cgroup", "0::/user.slice/app.scope\n"},
                       {v2 + "/user.slice/app.scope/memory.max", Cislo(2 * GiB)},
                       {v2 + "/user.slice/app.scope/memory.current", Cislo(512 * MiB)}},
                      bezLimitu,
                      bezLimitu,
                      GiB + 512 * MiB},
        tPripadPameti{"v2Max",
                      {meminfo,
                       {"proc/self/cgroup", "0::/user.slice/app.scope\n"},
                       {v2 + "/user.slice/app.scope/memory.max", "max\n"},
                       {v2 + "/user.slice/app.scope/memory.current", Cislo(512 * MiB)}},
                      bezLimitu,
                      bezLimitu,
                      8 * GiB},
        // A parent's limit binds its children's members.
        tPripadPameti{"v2Predek",
                      {meminfo,
                       {"proc/self/cgroup", "0::/user.slice/app.scope\n"},
                       {v2 + "/user.slice/app.scope/memory.max", "max\n"},
                       {v2 + "/user.slice/app.scope/memory.current", Cislo(512 * MiB)},
                       {v2 + "/user.slice/memory.max", Cislo(GiB)},
                       {v2 + "/user.slice/memory.current", Cislo(900 * MiB)}},
                      bezLimitu,
                      bezLimitu,
                      124 * MiB},
        // Version 2 beside version 1 is mounted at unified/.
        tPripadPameti{"v2VedleV1",
                      {meminfo,
                       {"proc/self/cgroup", "4:memory:/a\n0::/a\n"},
                       {v1 + "/a/memory.limit_in_bytes", Cislo(4 * GiB)},
                       {v1 + "/a/memory.usage_in_bytes", Cislo(GiB)},
                       {v2 + "/unified/a/memory.max", Cislo(3 * GiB)},
                       {v2 + "/unified/a/memory.current", Cislo(GiB)}},
                      bezLimitu,
                      bezLimitu,
                      2 * GiB},
        tPripadPameti{"skupinaPrekrocena",
                      {meminfo,
                       {"proc/self/cgroup", "0::/a\n"},
                       {v2 + "/a/memory.max", Cislo(GiB)},
                       {v2 + "/a/memory.current", Cislo(GiB + MiB)}},
                      bezLimitu,
                      bezLimitu,
                      0},
        tPripadPameti{"skupinaNecitelna",
                      {meminfo,
                       {"proc/self/cgroup", "0::/a\n"},
                       {v2 + "/a/memory.max", "12abc\n"},
                       {v2 + "/a/memory.current", Cislo(MiB)}},
                      bezLimitu,
                      bezLimitu,
                      8 * GiB},
        // Resource limits: the limit less what the process already has.
        tPripadPameti{"rlimitAS",
                      {meminfo, {"proc/self/status", Status(GiB, 100 * MiB)}},
                      4 * GiB,
                      bezLimitu,
                      3 * GiB},
        tPripadPameti{"rlimitData",
                      {meminfo, {"proc/self/status", Status(7 * GiB, 512 * MiB)}},
                      bezLimitu,
                      2 * GiB,
                      GiB + 512 * MiB},
        tPripadPameti{"rlimitTesnejsiNezSkupina",
                      {meminfo,
                       {"proc/self/status", Status(GiB, 100 * MiB)},
                       {"proc/self/cgroup", "0::/a\n"},
                       {v2 + "/a/memory.max", Cislo(4 * GiB)},
                       {v2 + "/a/memory.current", Cislo(GiB)}},
                      2 * GiB,
                      bezLimitu,
                      GiB},
        tPripadPameti{"skupinaTesnejsiNezRlimit",
                      {meminfo,
                       {"proc/self/status", Status(GiB, 100 * MiB)},
                       {"proc/self/cgroup", "4:memory:/a\n"},
                       {v1 + "/a/memory.limit_in_bytes", Cislo(GiB)},
                       {v1 + "/a/memory.usage_in_bytes", Cislo(768 * MiB)}},
                      6 * GiB,
                      6 * GiB,
                      256 * MiB},
        tPripadPameti{"rlimitPrekrocen",
                      {meminfo, {"proc/self/status", Status(200 * MiB, 100 * MiB)}},
                      100 * MiB,
                      bezLimitu,
                      0},
        tPripadPameti{"rlimitBezStatus", {meminfo}, GiB, bezLimitu, GiB},
        tPripadPameti{"rlimityNeomezene",
                      {meminfo, {"proc/self/status", Status(GiB, 100 * MiB)}},
                      bezLimitu,
                      bezLimitu,
                      8 * GiB}),
    [](const testing::TestParamInfo<tPripadPameti>& info) { return info.param.nazev; });

// A pipe whose writer never stops: refused while it is read, once what it has sent outgrows the
// budget, naming the file, long before it could take the memory; a pipe that sends one line too
// long, refused as that, naming the file and the line; a pipe of lines that are no points (a
// device of random bytes), refused at its first line as soon as its first lines are in.
TEST(CteniPriPlneniPameti, RouraOdmitnutaBehemCteni) {
  std::signal(SIGPIPE, SIG_IGN); // the writer learns of the end by EPIPE
  struct tPripad {
    std::string radek; // written again and again
    const char* zprava;
  };
  for (const tPripad& p :
       {tPripad{"0,0\n", "se nevejde do paměti"}, tPripad{"7", "Řádek 1 („7777"},
        tPripad{"nesmysl\n", "Řádek 1 („nesmysl“) není bod"}}) {
    SCOPED_TRACE(p.zprava);
    const std::string cesta = testing::TempDir() + "roura_" + std::to_string(::getpid());
    ::unlink(cesta.c_str());
    ASSERT_EQ(::mkfifo(cesta.c_str(), 0600), 0);
    std::thread pisar([&] {
      const int fd = ::open(cesta.c_str(), O_WRONLY);
      std::string kus;
      while (kus.size() < 65536) kus += p.radek;
      while (fd >= 0 && ::write(fd, kus.data(), kus.size()) > 0) {
      }
      if (fd >= 0) ::close(fd);
    });
    tHlaseni tiche;
    try {
      NactiSoubor(cesta, 64 * MiB, tiche);
      ADD_FAILURE() << "read";
    } catch (const std::exception& chyba) {
      const std::string zprava = chyba.what();
      EXPECT_NE(zprava.find("Soubor „" + cesta + "“"), std::string::npos) << zprava;
      EXPECT_NE(zprava.find(p.zprava), std::string::npos) << zprava;
    }
    // The reader has closed its end: the writer's next write fails and it ends.
    pisar.join();
    ::unlink(cesta.c_str());
  }
}
} // namespace
