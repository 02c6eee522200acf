# The front door of the suite: `make test` and `make run` do all the set-up they need.
BUILD_DIR ?= build
BENCH_DIR ?= build-bench
WINDOWS_DIR ?= build-windows
BENCH_REPETITIONS ?= 7
JOBS ?= $(shell nproc 2>/dev/null || echo 2)

.PHONY: all deps configure build test test-windows package run run-rostermanager bench clean

all: build

deps:
	@scripts/install-deps.sh

# Warnings are errors here: what `make test` (and so CI) builds is warning-free.
configure: deps
	@cmake -S . -B $(BUILD_DIR) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DWALLBOARD_WARNINGS_AS_ERRORS=ON >/dev/null

# Progress lines and errors only: no "Entering directory" lines of the nested makes.
build: configure
	@cmake --build $(BUILD_DIR) -j $(JOBS) -- --no-print-directory

test: build
	@QT_QPA_PLATFORM=offscreen ctest --test-dir $(BUILD_DIR) --output-on-failure -j $(JOBS)

# The libraries without Qt and their tests, cross-built for Windows and run under Wine.
test-windows:
	@JOBS=$(JOBS) scripts/test-windows.sh $(WINDOWS_DIR)

# The Debian package of the suite, in the build folder.
package: build
	@cd $(BUILD_DIR) && cpack

run: build
	@scripts/run-program.sh $(BUILD_DIR) Boardfeed

run-rostermanager: build
	@scripts/run-program.sh $(BUILD_DIR) RosterManager

bench: deps
	@cmake -S . -B $(BENCH_DIR) -DCMAKE_BUILD_TYPE=Release -DWALLBOARD_BUILD_TESTS=OFF -DWALLBOARD_BUILD_BENCH=ON >/dev/null
	@cmake --build $(BENCH_DIR) -j $(JOBS) -- --no-print-directory
	@python3 bench/report.py $(BENCH_DIR) $(BENCH_REPETITIONS)

clean:
	@rm -rf $(BUILD_DIR) $(BENCH_DIR) $(WINDOWS_DIR)
