// libFuzzer target for the point file reader: any bytes give either points, which written and
// read again are the same points, or a tChybaSouboru that names a line of the input and shows
// that line's beginning. Anything else (a crash, another exception, a wrong line) aborts.
#include "uSoubor.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

namespace {
[[noreturn]] void Chyba(const char* co) {
  std::fprintf(stderr, "%s\n", co);
  std::abort();
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  std::vector<tBod> body;
  try {
    body = CtiBody(text);
  } catch (const tChybaSouboru& chyba) {
    const auto radku = std::count(text.begin(), text.end(), '\n') + 1;
    if (chyba.Radek() < 1 || chyba.Radek() > radku) Chyba("the error names no line of the input");
    if (std::string_view(chyba.what()).find("Řádek " + std::to_string(chyba.Radek())) ==
        std::string_view::npos)
      Chyba("the message does not say the line number");
    if (chyba.Text().size() > tChybaSouboru::nejdelsiUkazka + 3)
      Chyba("the line shown is longer than the limit");
    // The line shown is the start of the numbered line, control characters aside.
    std::string_view zbytek = text;
    if (zbytek.starts_with("\xEF\xBB\xBF")) zbytek.remove_prefix(3);
    for (std::int64_t i = 1; i < chyba.Radek(); ++i) zbytek.remove_prefix(zbytek.find('\n') + 1);
    const std::string_view radek = zbytek.substr(0, zbytek.find('\n'));
    const std::string& ukazka = chyba.Text();
    for (std::size_t i = 0;
         i < ukazka.size() && i < radek.size() && i < tChybaSouboru::nejdelsiUkazka - 3; ++i) {
      const auto b = static_cast<unsigned char>(radek[i]);
      const char ocekavany = b < 0x20 || b == 0x7F ? '?' : radek[i];
      if (ukazka[i] != ocekavany) Chyba("the line shown is not the line named");
    }
    return 0;
  }
  if (body.size() > NejviceBodu(size)) Chyba("more points than the text can hold");
  if (CtiBody(ZapisBody(body)) != body) Chyba("the points do not read back the same");
  return 0;
}
