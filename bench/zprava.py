#!/usr/bin/python3
"""Turns the benchmark output into bench/results/table.md and bench/results/chart.png.

Usage: zprava.py PEER_JSON RATIO_JSON OUTPUT_DIR [WINDOW_RESULT ...]

PEER_JSON is peer_bench's --benchmark_out (JSON), RATIO_JSON ratio_bench's --out (the target
ratios, each measured in alternation). Each WINDOW_RESULT is a window benchmark's output: its
Google Benchmark JSON if it wrote one, otherwise the text it printed.
Standard library only; the chart is drawn by gnuplot.
"""

import json
import os
import platform
import subprocess
import sys

STRUKTURY = [  # benchmark name, label, gnuplot point type, colour
    ("t2Strom", "t2Strom (this program)", 7, "#8000c0"),
    ("t2Strom_vector", "t2Strom, vector form", 3, "#c000a0"),
    ("t2Strom_1thread", "t2Strom, built on one thread", 1, "#a080e0"),
    ("boost_rtree", "Boost rtree, packed", 5, "#009e73"),
    ("cgal_range_tree", "CGAL Range_tree_2", 9, "#56b4e9"),
    ("cgal_kd_tree", "CGAL Kd_tree", 11, "#e69f00"),
    ("scan", "scan of std::vector", 13, "#606060"),
]
SADY = [
    ("uniform", 1000),
    ("uniform", 10000),
    ("uniform", 100000),
    ("uniform", 1000000),
    ("grid100", 1000000),
    ("clusters", 1000000),
    ("diagonal", 1000000),
]
ROZLOZENI = {  # how the points lie: name, description
    "uniform": ("uniform", "uniform in [0, 2^30)"),
    "grid100": ("0…99", "uniform in 0…99: a cell holds n/10 000, a row or column 1 %"),
    "clusters": ("clusters", "8 squares of side 2^23 holding all points, empty space between"),
    "diagonal": ("diagonal", "x = y, uniform along the diagonal"),
}
DRUHY = [  # benchmark name, label
    ("small", "small square"),
    ("large", "large square"),
    ("small_hstrip", "small horizontal strip"),
    ("large_hstrip", "large horizontal strip"),
    ("small_vstrip", "small vertical strip"),
    ("large_vstrip", "large vertical strip"),
]
TVARY_N = 1000000  # the point sets the shapes are compared on
NA_NS = {"ns": 1.0, "us": 1e3, "ms": 1e6, "s": 1e9}
CILE_OKNA = [  # the window's commands over a million points: at most so many seconds
    ("Pridej", 0.5),
    ("Vytvor", 1.5),
    ("Hledej 0..99 x 0..99, 1e6 found", 0.5),
    ("Zobraz", 0.2),
    ("Kopirovat", 1.0),
    ("UlozBody", 0.5),
    ("OtevriSoubor", 0.5),
    ("window's update alone", 0.1),
]


def nacti(cesta):
    with open(cesta, encoding="utf-8") as f:
        data = json.load(f)
    mereni = {}
    # The medians of repeated runs where there are any, otherwise the single runs.
    medianu = any(b.get("aggregate_name") == "median" for b in data["benchmarks"])
    for b in data["benchmarks"]:
        if "error_occurred" in b:
            continue
        if medianu and b.get("aggregate_name") != "median":
            continue
        if not medianu and b.get("run_type", "iteration") != "iteration":
            continue
        casti = b.get("run_name", b["name"]).split("/")
        if len(casti) < 4:
            continue
        druh, struktura, sada, n = casti[:4]
        b["ns"] = b["real_time"] * NA_NS[b["time_unit"]]
        b["klic"] = (druh, struktura, sada, int(n))
        mereni[b["klic"]] = b
    return data["context"], mereni


def stroj(kontext):
    model = platform.processor() or platform.machine()
    pamet = ""
    try:
        with open("/proc/cpuinfo", encoding="utf-8") as f:
            for radek in f:
                if radek.startswith("model name"):
                    model = radek.split(":", 1)[1].strip()
                    break
        with open("/proc/meminfo", encoding="utf-8") as f:
            for radek in f:
                if radek.startswith("MemTotal"):
                    pamet = f", {int(radek.split()[1]) / 1024 / 1024:.0f} GiB RAM"
                    break
    except OSError:
        pass
    return (
        f"{kontext['date'][:10]}, {kontext.get('host_name', '?')}: {model}, "
        f"{kontext.get('num_cpus', '?')} CPUs{pamet}, {platform.system()} "
        f"{platform.release()}, g++ {kontext.get('compiler', '?')}"
    )


def cislo(x, mist=3):
    """A figure with about `mist` significant digits, without scientific notation."""
    if x is None:
        return "–"
    if x == 0:
        return "0"
    if abs(x) >= 10 ** mist:
        return f"{x:,.0f}".replace(",", " ")
    s = f"{x:.{mist}g}"
    if "e" in s:
        s = f"{x:.{max(0, mist - 1)}f}"
    return s


def jmeno_sady(sada, n):
    exponent = len(str(n)) - 1
    return f"{ROZLOZENI.get(sada, (sada,))[0]} 1e{exponent}"


def tabulka(mereni, struktury, druh, hodnota, popis):
    radky = [
        f"| {popis} | " + " | ".join(jmeno_sady(s, n) for s, n in SADY) + " |",
        "|---|" + "---:|" * len(SADY),
    ]
    for kod, nazev, *_ in struktury:
        bunky = []
        for sada, n in SADY:
            b = mereni.get((druh, kod, sada, n))
            bunky.append(hodnota(b) if b else "–")
        radky.append(f"| {nazev} | " + " | ".join(bunky) + " |")
    return "\n".join(radky)


def na_bod(b):
    return b["ns"] / b["found"] if b.get("found") else None


def median(hodnoty):
    v = sorted(hodnoty)
    stred = len(v) // 2
    return v[stred] if len(v) % 2 else (v[stred - 1] + v[stred]) / 2


def cile(cesta):
    """The ratios the tree is held to, each the median of rounds measured in alternation."""
    with open(cesta, encoding="utf-8") as f:
        data = json.load(f)
    nazvy = {kod: nazev for kod, nazev, *_ in STRUKTURY}
    radky = [
        f"Target ratios, {data['set'].replace('/', ' n = ')}: both sides measured in turn, "
        f"{data['rounds']} rounds (A, B, then B, A) after one for warming up, the same points and "
        "rectangles, a build's figure the median of three builds; the "
        "ratio is the median of the rounds' ratios, with the smallest and largest. Queries are "
        f"cold: {data.get('rectangles', '?')} distinct rectangles of each kind, each measurement "
        "going on from where the previous one stopped (both sides of a round ask the same ones). "
        "The worst shape is each structure's slowest of the three kinds of its size in the round "
        "(square, horizontal strip, vertical strip); the list result is kept until the next "
        "query's replaces it, or released first where the figure says so.",
        "",
        "| figure | t2Strom | against | its figure | ratio (median) | range | target | met |",
        "|---|---:|---|---:|---:|---:|---:|:---:|",
    ]
    for p in data["ratios"]:
        pomer = median(p["ratios"])
        rozpeti = "–"
        if len(p["ratios"]) > 1:
            rozpeti = f"{min(p['ratios']):.3g} – {max(p['ratios']):.3g}"
        splneno = "yes" if pomer <= p["target"] else "**no**"
        cil = f"≤ {p['target']:g}" if p["target"] > 0 else "–"
        if p["target"] <= 0:
            splneno = "–"
        jednotka = {"us": "µs", "B": "B/point"}.get(p["unit"], p["unit"])
        radky.append(
            f"| {p['figure']} | {cislo(median(p['a_values']))} {jednotka} | "
            f"{nazvy.get(p['b'], p['b'])} | {cislo(median(p['b_values']))} {jednotka} | "
            f"{pomer:.3g} | {rozpeti} | {cil} | {splneno} |"
        )
    return "\n".join(radky)


def zaznamy(cesta, vystup):
    """The tree's bytes a point by kind of record, and the memory at ten million points."""
    with open(cesta, encoding="utf-8") as f:
        data = json.load(f)
    radky = []
    druhy = data.get("bytes_by_record")
    if druhy:
        celkem = sum(d["bytes_per_point"] for d in druhy)
        radky += [
            f"The tree's memory by kind of record, {data['set'].replace('/', ' n = ')}, read off "
            "the built tree (counts times record sizes); the last row is the rest of the memory "
            "measured, the arena's (the chunks' ends, the rounding of requests and mappings).",
            "",
            "| record | bytes a point |",
            "|---|---:|",
        ]
        radky += [f"| {d['record']} | {d['bytes_per_point']:.1f} |" for d in druhy]
        radky += [f"| all | {celkem:.1f} |", ""]
    velky = os.path.join(vystup, "velky.json")
    if os.path.exists(velky):
        with open(velky, encoding="utf-8") as f:
            v = json.load(f)
        bodu = f"{v['points']:,}".replace(",", " ")
        radky += [
            f"`{v['command']}` over {bodu} points spread over the whole 32-bit range: "
            f"{v['seconds']:.1f} s, peak resident memory {v['peak_resident_bytes'] / 1e9:.2f} GB "
            f"({v['peak_resident_bytes'] / v['points']:.0f} B a point).",
            "",
        ]
    return "\n".join(radky)


def okno(cesty):
    """The window benchmarks' figures, from their JSON or, failing that, their printed text."""
    vybrane, texty = [], []
    opakovani = set()
    for cesta in cesty:
        try:
            with open(cesta, encoding="utf-8") as f:
                vsechny = json.load(f)["benchmarks"]
        except (OSError, ValueError, KeyError):
            with open(cesta, encoding="utf-8", errors="replace") as f:
                texty.append("```\n" + f.read().strip() + "\n```")
            continue
        medianu = [b for b in vsechny if b.get("aggregate_name") == "median"]
        vybrane += medianu or [b for b in vsechny if b.get("run_type", "iteration") == "iteration"]
        opakovani |= {b.get("repetitions", 1) for b in medianu}
    radky = [
        "| window command | median time | at most | met |",
        "|---|---:|---:|:---:|",
    ]
    for b in vybrane:
        s = b["real_time"] * NA_NS[b["time_unit"]] / 1e9
        jmeno = b.get("run_name", b["name"]).split("/")[0]
        cil = next((c for zacatek, c in CILE_OKNA if jmeno.startswith(zacatek)), None)
        splneno = "–" if cil is None else ("yes" if s <= cil else "**no**")
        radky.append(
            f"| {jmeno} | {cislo(s)} s | {'–' if cil is None else f'{cil:g} s'} | {splneno} |"
        )
    if len(opakovani) == 1:
        radky.append(f"\nMedian of {opakovani.pop()} runs each.")
    return "\n".join(radky + texty)


def cas(b):
    """Time a query, with its unit: ns below 10 µs, µs above."""
    return f"{cislo(b['ns'])} ns" if b["ns"] < 1e4 else f"{cislo(b['ns'] / 1e3)} µs"


def tvary(mereni, struktury, sada):
    """Every kind of query over one point set of TVARY_N points: time a query (a found point)."""
    radky = [
        f"| {ROZLOZENI[sada][0]}, n = 1e6: time a query (per point found) | "
        + " | ".join(nazev for _, nazev in DRUHY)
        + " |",
        "|---|" + "---:|" * len(DRUHY),
    ]
    for kod, nazev, *_ in struktury:
        bunky = []
        for druh, _ in DRUHY:
            b = mereni.get((druh, kod, sada, TVARY_N))
            bunky.append(f"{cas(b)} ({cislo(na_bod(b))} ns)" if b else "–")
        if any(c != "–" for c in bunky):
            radky.append(f"| {nazev} | " + " | ".join(bunky) + " |")
    return "\n".join(radky)


def nejhorsi(mereni, struktury):
    """Each structure's slowest kind of query of each size, over every point set of TVARY_N.

    Small kinds by time a query, counted only where their rectangles find at most 100 points on
    average (over 0…99 one grid row, the thinnest strip there is, holds 1 % of the points);
    large kinds by time a found point.
    """
    radky = [
        "| worst shape, n = 1e6 | small: where | time a query (per point found) "
        "| large: where | time a query (per point found) |",
        "|---|---|---:|---|---:|",
    ]
    nazvy_druhu = dict(DRUHY)
    for kod, nazev, *_ in struktury:
        bunky = []
        for maly in (True, False):
            kandidati = [
                b
                for (druh, k, sada, n), b in mereni.items()
                if k == kod and n == TVARY_N and druh in nazvy_druhu
                and druh.startswith("small") == maly
                and (not maly or b.get("found_mean", 0) <= 100)
            ]
            if not kandidati:
                bunky += ["–", "–"]
                continue
            # Large answers differ in size from set to set (two grid rows hold 2 %): the worst of
            # them is the slowest a found point.
            b = max(kandidati, key=lambda b: b["ns"] if maly else (na_bod(b) or 0))
            druh, _, sada, _ = b["klic"]
            bunky += [
                f"{nazvy_druhu[druh]}, {ROZLOZENI[sada][0]}",
                f"{cas(b)} ({cislo(na_bod(b))} ns)",
            ]
        if bunky[0] != "–":
            radky.append(f"| {nazev} | " + " | ".join(bunky) + " |")
    return "\n".join(radky)


def nalezene(mereni):
    """Points a query finds, the mean over all rectangles of a kind (the R-tree's, checked)."""
    radky = [
        "| points found, mean | " + " | ".join(jmeno_sady(s, n) for s, n in SADY) + " |",
        "|---|" + "---:|" * len(SADY),
    ]
    for druh, popis in DRUHY:
        bunky = [
            cislo(mereni[(druh, "boost_rtree", s, n)]["found_mean"])
            if (druh, "boost_rtree", s, n) in mereni
            else "–"
            for s, n in SADY
        ]
        radky.append(f"| {popis} | " + " | ".join(bunky) + " |")
    return "\n".join(radky)


def graf(mereni, struktury, vystup, titulek):
    n_os = [n for s, n in SADY if s == "uniform"]
    panely = [  # benchmark, title, figure, where the key fits
        ("build", "build time (ms)", lambda b: b["ns"] / 1e6, "top left"),
        ("build", "bytes per point held (heap and mapped)", lambda b: b["bytes_per_point"],
         "top right"),
        ("small", "small query, ≈10 found (ns per query)", lambda b: b["ns"], "top left"),
        ("large", "large query, ≈1 % found (µs per query)", lambda b: b["ns"] / 1e3, "top left"),
    ]
    skript = [
        'set terminal pngcairo size 1200,1800 font "DejaVu Sans,10"',
        f"set output '{vystup}'",
        'set datafile missing "?"',
    ]
    for i, (druh, _, hodnota, _) in enumerate(panely):
        skript.append(f"$d{i} << EOD")
        for n in n_os:
            bunky = []
            for kod, *_ in struktury:
                b = mereni.get((druh, kod, "uniform", n))
                bunky.append(f"{hodnota(b):.6g}" if b and hodnota(b) > 0 else "?")
            skript.append(f"{n} " + " ".join(bunky))
        skript.append("EOD")
    # The shapes: one panel a point set of 1e6, a group of bars a kind of query.
    tvary_sady = [s for s, n in SADY if n == TVARY_N]
    # The scan, milliseconds whatever the shape, would only crowd these panels.
    sloupcove = [st for st in struktury if st[0] != "scan"]
    for i, sada in enumerate(tvary_sady):
        skript.append(f"$t{i} << EOD")
        for druh, popis in DRUHY:
            bunky = []
            for kod, *_ in sloupcove:
                b = mereni.get((druh, kod, sada, TVARY_N))
                bunky.append(f"{b['ns'] / 1e3:.6g}" if b else "?")
            kratce = popis.replace(" strip", "").replace("horizontal", "horiz.")
            skript.append(f'"{kratce.replace("vertical", "vert.")}" ' + " ".join(bunky))
        skript.append("EOD")
    skript += [
        f'set multiplot layout 4,2 title "{titulek}" font ",12"',
        "set logscale xy",
        "set grid",
        'set format x "10^{%T}"',
        'set format y "10^{%T}"',
        "set xrange [500:2000000]",
        'set xlabel "n (points uniform in [0, 2^{30}))"',
    ]
    for i, (druh, popis, _, klic) in enumerate(panely):
        skript.append(f'set title "{popis}"')
        skript.append(f"set key {klic} opaque font ',9'")
        # Room above the curves for the key.
        skript.append("set yrange [1:1e6]" if i == 1 else "set autoscale y")
        krivky = [
            f"$d{i} using 1:{j + 2} with linespoints lw {3 if kod == 't2Strom' else 2} pt {pt} "
            f"ps 1.2 lc rgb '{barva}' title '{nazev}' noenhanced"
            for j, (kod, nazev, pt, barva) in enumerate(struktury)
        ]
        skript.append("plot " + ", ".join(krivky))
    skript += [
        "unset logscale",
        "set logscale y",
        'set format x "%g"',
        'set xlabel "query, n = 1e6 (small ≈ 10 found, large ≈ 1 %)"',
        'set ylabel "µs per query"',
        "set style data histograms",
        "set style histogram clustered gap 1",
        "set style fill solid 0.9 border -1",
        "set boxwidth 0.9",
        "set xtics rotate by -20 font ',9'",
        "set grid ytics",
    ]
    hodnoty = [
        b["ns"] / 1e3
        for (druh, kod, sada, n), b in mereni.items()
        if n == TVARY_N and druh != "build" and kod != "scan" and b["ns"] > 0
    ]
    if hodnoty:  # with room above the bars for the key
        skript.append(f"set yrange [{min(hodnoty) / 2:.3g}:{max(hodnoty) * 100:.3g}]")
    skript.append(f"set xrange [-0.5:{len(DRUHY) - 0.5}]")
    for i, sada in enumerate(tvary_sady):
        if not any(k[2] == sada and k[3] == TVARY_N and k[0] != "build" for k in mereni):
            skript.append("set multiplot next")
            continue
        skript.append(f'set title "{ROZLOZENI[sada][0]}: {ROZLOZENI[sada][1]}" noenhanced')
        skript.append("set key top center horizontal font ',8' maxrows 2")
        sloupce = [
            f"$t{i} using {j + 2}:xtic(1) lc rgb '{barva}' title '{nazev}' noenhanced"
            for j, (kod, nazev, pt, barva) in enumerate(sloupcove)
            if (DRUHY[0][0], kod, sada, TVARY_N) in mereni
        ]
        skript.append("plot " + ", ".join(sloupce))
    skript.append("unset multiplot")
    subprocess.run(["gnuplot"], input="\n".join(skript) + "\n", text=True, check=True)


def main():
    if len(sys.argv) < 4:
        sys.exit(__doc__)
    kontext, mereni = nacti(sys.argv[1])
    pomery = sys.argv[2]
    vystup = sys.argv[3]
    struktury = [s for s in STRUKTURY if any(k[1] == s[0] for k in mereni)]

    overeno = [b.get("verified", 0) for b in mereni.values()]
    chybi = [k for k, b in mereni.items() if not b.get("verified")]
    if chybi:
        sys.exit(f"zprava.py: no verification recorded for {chybi[0]}; refusing to report")

    llc = int(kontext.get("llc_bytes", 0))
    casti = [
        "# Range tree against peer spatial indexes",
        "",
        stroj(kontext),
        "",
        f"Every structure answered every measured rectangle ({int(min(overeno))} to "
        f"{int(max(overeno))} per structure and point set) exactly as the brute-force scan did, "
        "compared as multisets (the count and a 64-bit fingerprint of each answer); a mismatch "
        "stops the run. Same points and rectangles for all, fixed seeds "
        f"({kontext.get('point_seeds', '?')}). Each structure's memory is measured in a process of "
        "its own. Queries go through "
        f"{kontext.get('rectangles', '?')} distinct rectangles of each kind, on from where the "
        "previous run stopped: squares centred on a random point, sized to hold about 10 points "
        "(small; over 0…99 one grid cell, which holds about n/10 000) or 1 % of them (large); "
        "strips across the whole range of the points in one coordinate, a band of the other as "
        "many points wide (over 0…99 at least one row). So many that a pass over them reads more "
        f"than the last-level cache ({llc / 2**20:.0f} MiB) several times: the figures are those "
        "of independent queries, not of paths left in cache by the previous pass. Build times "
        "exclude making the input and destroying the structure. Left out: CGAL's Range_tree_2 at "
        "1e6 points but the uniform set (seconds a build, 3 GB); from 1e5 points on the scan is "
        "asked the first 100 rectangles of each kind only. The list result (t2Strom) is kept "
        "until the next query's replaces it, as the window keeps it.",
        "",
    ]
    casti += [cile(pomery), "", zaznamy(pomery, vystup)]
    casti += [
        tabulka(mereni, struktury, "build", lambda b: cislo(b["ns"] / 1e6), "build (ms)"),
        "",
        tabulka(
            mereni,
            struktury,
            "small",
            lambda b: f"{cislo(b['ns'])} ({cislo(na_bod(b))})",
            "small query: ns per query (per point found)",
        ),
        "",
        tabulka(
            mereni,
            struktury,
            "large",
            lambda b: f"{cislo(b['ns'] / 1e3)} µs ({cislo(na_bod(b))})",
            "large query: µs per query (ns per point found)",
        ),
        "",
        "### Query shapes",
        "",
        "Each structure's worst shape at n = 1e6, over the four point sets: of the small ones the "
        "slowest a query (counted only where it finds at most 100 points on average: over 0…99 "
        "the thinnest strip, one row, holds 1 %), of the large ones the slowest a found point.",
        "",
        nejhorsi(mereni, struktury),
        "",
    ]
    for sada, n in SADY:
        if n == TVARY_N:
            casti += [tvary(mereni, struktury, sada), ""]
    casti += [
        nalezene(mereni),
        "",
        tabulka(
            mereni,
            struktury,
            "build",
            lambda b: f"{cislo(b['bytes_per_point'])} ({cislo(b['peak_bytes_per_point'])})"
            + (
                f" [{cislo(b['resident_bytes_per_point'])}]"
                if "resident_bytes_per_point" in b
                else ""
            ),
            "bytes per point held, heap and mapped (peak during build) [resident growth]",
        ),
        "",
        "Memory: the net growth of the heap and of mapped memory across the construction, the "
        "input container not counted. A block from operator new counts as glibc's usable size "
        "plus its 8-byte chunk header (the benchmark replaces the global operator new and "
        "delete); memory mapped with mmap, such as an arena's chunks, counts whole, by its mapped "
        "length (the benchmark stands in for mmap and munmap). Each structure is built in a fresh "
        "run of the benchmark, so that none lands in memory an earlier one left mapped; small sets "
        "therefore carry a whole chunk's granularity. In brackets, the growth of that process's "
        "resident memory across the build: every page touched, however it was taken, freed "
        "memory that the allocator keeps included.",
    ]
    if len(sys.argv) > 4:
        casti += ["", "## The window, a million points (offscreen)", "", okno(sys.argv[4:])]

    text = "\n".join(casti) + "\n"
    with open(os.path.join(vystup, "table.md"), "w", encoding="utf-8") as f:
        f.write(text)
    graf(
        mereni,
        struktury,
        os.path.join(vystup, "chart.png"),
        f"Range tree against peers, {kontext['date'][:10]} ({kontext.get('host_name', '?')})",
    )
    print(text)


if __name__ == "__main__":
    main()
