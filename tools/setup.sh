# Shared set-up of run.sh and test.sh: Debian packages and the CMake build.

dvPackages=(g++ cmake ninja-build pkgconf libgtest-dev libgmock-dev libbenchmark-dev
  libgl-dev libglfw3-dev libasound2-dev libcurl4-openssl-dev libpng-dev zlib1g-dev
  libavcodec-dev libavformat-dev libswscale-dev libavutil-dev xvfb xauth
  libgl1-mesa-dri libglx-mesa0 glslang-tools ffmpeg pngcheck imagemagick xdotool)

# The virtual X server that run.sh, test.sh and the benchmarks start when there is no
# display. -noreset: by default Xvfb resets whenever its last client disconnects, and a
# client that connects during the reset is refused ("Failed to open display"); the
# tests and benchmarks start program after program on one server, often with none
# connected in between.
dvXvfbArgs="-screen 0 1920x1080x24 -nolisten tcp -noreset"

dvInstallPackages() {
  local missing=()
  local p
  for p in "${dvPackages[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
      missing+=("$p")
    fi
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  echo "Installing: ${missing[*]}"
  local sudo=""
  [ "$(id -u)" -ne 0 ] && sudo="sudo"
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
}

# DV_JOBS caps the parallel jobs of builds and tests on a shared machine.
dvJobs() {
  local n
  n=${DV_JOBS:-$(nproc 2>/dev/null || echo 2)}
  echo "$n"
}

# dvConfigureAndBuild DIR CONFIG [TARGET...]
dvConfigureAndBuild() {
  local dir=$1 config=$2
  shift 2
  cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE="$config" >/dev/null
  if [ $# -gt 0 ]; then
    cmake --build "$dir" -j "$(dvJobs)" --target "$@"
  else
    cmake --build "$dir" -j "$(dvJobs)"
  fi
}
