# The two commands of the README are the contract:
#   make run   set up, build (Release) and start the catalogue in $KAMBRI_HOME
#   make test  set up, build with sanitizers and run every test
# plus `make install PREFIX=...`, `make bench` and `make fuzz`.

SHELL := /bin/bash
JOBS ?= $(shell nproc 2>/dev/null || echo 2)
KAMBRI_HOME ?= $(HOME)/Kambri
PREFIX ?= /usr/local
FUZZ_SECONDS ?= 60
FUZZ_SMOKE_SECONDS ?= 3

# Debian 12 packages the build, the tests, the benchmarks and the fuzzers need.
PACKAGES := build-essential cmake pkg-config libncurses-dev libgtest-dev libgmock-dev \
            libbenchmark-dev libsqlite3-dev tmux clang libclang-rt-14-dev dbview \
            python3 python3-dbf python3-dbfread

RELEASE := build/release
DEBUG := build/asan
FUZZ := build/fuzz
BENCH := build/bench

.PHONY: run test install bench fuzz setup build-release build-debug build-fuzz fuzz-smoke clean

setup:
	@missing=$$(for p in $(PACKAGES); do \
	    dpkg-query -W -f='$${Status}' $$p 2>/dev/null | grep -q 'install ok installed' || echo $$p; \
	  done); \
	if [ -n "$$missing" ]; then \
	  if [ "$$(id -u)" = 0 ]; then \
	    echo "Installing: $$missing"; \
	    apt-get update -q && DEBIAN_FRONTEND=noninteractive apt-get install -y -q $$missing; \
	  else \
	    echo "Missing Debian packages. Install them with:"; \
	    echo "  sudo apt-get install -y $$missing"; \
	    exit 1; \
	  fi; \
	fi

build-release: setup
	cmake -S . -B $(RELEASE) -DCMAKE_BUILD_TYPE=Release -DKAMBRI_TESTS=OFF
	cmake --build $(RELEASE) -j $(JOBS)

run: build-release
	@mkdir -p "$(KAMBRI_HOME)"
	cd "$(KAMBRI_HOME)" && KAMBRI_DATA="$(CURDIR)/$(RELEASE)/share/kambri" "$(CURDIR)/$(RELEASE)/app/kambri"

# kambri and kambri-tool into PREFIX/bin, their data into PREFIX/share/kambri.
install: build-release
	cmake --install $(RELEASE) --prefix "$(PREFIX)"

build-debug: setup
	cmake -S . -B $(DEBUG) -DCMAKE_BUILD_TYPE=Debug -DKAMBRI_SANITIZE=ON -DKAMBRI_WERROR=ON
	cmake --build $(DEBUG) -j $(JOBS)

test: build-debug
	cd $(DEBUG) && ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
	  ctest --output-on-failure -j $(JOBS)
	$(MAKE) --no-print-directory fuzz-smoke

build-fuzz: setup
	CC=clang CXX=clang++ cmake -S . -B $(FUZZ) -DCMAKE_BUILD_TYPE=RelWithDebInfo \
	  -DKAMBRI_FUZZ=ON -DKAMBRI_TESTS=OFF -DKAMBRI_WERROR=ON
	cmake --build $(FUZZ) -j $(JOBS) --target fuzz_targets

# Each fuzz target briefly on its seed corpus (part of `make test`).
fuzz-smoke: build-fuzz
	@for t in $(FUZZ)/fuzz/fuzz_*; do \
	  name=$$(basename $$t); found=$(FUZZ)/smoke/$$name; mkdir -p $$found; \
	  echo "fuzz smoke: $$name"; \
	  $$t -max_total_time=$(FUZZ_SMOKE_SECONDS) -print_final_stats=0 -artifact_prefix=$(FUZZ)/ \
	    $$found fuzz/corpus/$$name >/dev/null 2>$(FUZZ)/$$name.log \
	    || { cat $(FUZZ)/$$name.log; exit 1; }; \
	done; echo "fuzz smoke passed"

fuzz: build-fuzz
	@for t in $(FUZZ)/fuzz/fuzz_*; do \
	  name=$$(basename $$t); mkdir -p $(FUZZ)/corpus/$$name; \
	  echo "fuzzing $$name for $(FUZZ_SECONDS) s"; \
	  $$t -max_total_time=$(FUZZ_SECONDS) -artifact_prefix=$(FUZZ)/ \
	    $(FUZZ)/corpus/$$name fuzz/corpus/$$name || exit 1; \
	done

# Every benchmark on a generated catalogue of each size in BENCH_RECORDS
# (e.g. `make bench BENCH_RECORDS=999999` for the large one alone; the
# catalogue's keys hold the record number in six digits, so 999,999 is its
# largest indexable size). A program alone:
# KAMBRI_BENCH_RECORDS=999999 build/bench/bench/bench_index_lookup.
BENCH_RECORDS ?= 100000 999999
bench: setup
	cmake -S . -B $(BENCH) -DCMAKE_BUILD_TYPE=Release -DKAMBRI_TESTS=OFF -DKAMBRI_BENCH=ON
	cmake --build $(BENCH) -j $(JOBS)
	@for n in $(BENCH_RECORDS); do \
	  for b in $(BENCH)/bench/bench_*; do \
	    [ -x $$b ] && { KAMBRI_BENCH_RECORDS=$$n $$b || exit 1; }; \
	  done; \
	done

clean:
	rm -rf build
