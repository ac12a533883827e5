# Corvane: `make run` and `make test` on a fresh Debian 12 machine.
SHELL := /bin/bash
JOBS  ?= $(shell nproc)
PACKAGES := build-essential cmake ninja-build qt6-base-dev libsqlite3-dev cups \
            libgtest-dev libgmock-dev libbenchmark-dev fonts-liberation fonts-freefont-ttf poppler-utils \
            clang libclang-rt-14-dev qt6-l10n-tools

.PHONY: setup build run test test-release test-asan fuzz bench clean

# Installs only what is missing, as root or through sudo.
setup:
	@missing=$$(for p in $(PACKAGES); do dpkg-query -W -f='$${Status}\n' $$p 2>/dev/null | grep -q 'install ok installed' || echo $$p; done); \
	if [ -n "$$missing" ]; then \
	  echo "Installing:" $$missing; \
	  if [ "$$(id -u)" = 0 ]; then SUDO=; else SUDO=sudo; fi; \
	  $$SUDO apt-get update && DEBIAN_FRONTEND=noninteractive $$SUDO apt-get install -y --no-install-recommends $$missing; \
	fi

build: setup
	cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
	cmake --build build -j $(JOBS)

run: build
	./build/bin/Corvane

test-release: build
	cd build && QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j $(JOBS)

test-asan: setup
	cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DCORVANE_SANITIZE=ON -DCORVANE_BENCH=OFF
	cmake --build build-asan -j $(JOBS)
	cd build-asan && QT_QPA_PLATFORM=offscreen ASAN_OPTIONS=detect_leaks=0:abort_on_error=1 \
	  UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 ctest --output-on-failure -j $(JOBS)

fuzz: setup
	cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
	  -DCMAKE_CXX_COMPILER=clang++ -DCORVANE_FUZZ=ON -DCORVANE_TESTS=OFF -DCORVANE_BENCH=OFF
	cmake --build build-fuzz -j $(JOBS)
	bash fuzz/run_all.sh build-fuzz

# Every benchmark runs; the target fails when any of them is above a limit.
bench: build
	@status=0; for b in build/bin/bench_*; do \
	  [ -x "$$b" ] || continue; \
	  echo "== $$b"; "$$b" --benchmark_min_time=0.2 || { echo "$$b: ABOVE A LIMIT"; status=1; }; \
	done; exit $$status

test: test-release test-asan fuzz

clean:
	rm -rf build build-asan build-fuzz
