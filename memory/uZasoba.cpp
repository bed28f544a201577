#include "uZasoba.h"

void tZasoba::Vyprazdni() noexcept {
  while (volne != nullptr) {
    tVolny* dalsi = volne->dalsi;
    ::operator delete(volne);
    volne = dalsi;
  }
  NaVlakne() -= pocet;
  pocet = 0;
}

tZasoba::~tZasoba() {
  Vyprazdni();
}
