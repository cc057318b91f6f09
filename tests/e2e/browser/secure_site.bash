# Helpers for the tests of the secure path, on top of helpers.bash and online_helpers.bash:
# a certificate authority of the test's own (openssl) and a certificate it signed for
# 127.0.0.1, and Debian's nginx serving the site and the relay over TLS as
# online/server/nginx-example.conf does, with its names, paths and port made the test's:
# its own prefix in $WORK, a port from the system, never the system's service.

# secure_make_authority: the authority in $WORK/tls/: authority.pem (what a client is to
# trust); sets SECURE_AUTHORITY_SPKI, the base64 SHA-256 of its public key (Chromium's
# --ignore-certificate-errors-spki-list).
secure_make_authority() {
  local tls=$WORK/tls
  mkdir -p "$tls"
  openssl req -x509 -newkey ec -pkeyopt ec_paramgen_curve:P-256 -nodes -keyout "$tls/authority.key" \
    -out "$tls/authority.pem" -days 2 -subj "/CN=paletki test authority" \
    -addext "basicConstraints=critical,CA:TRUE" -addext "keyUsage=critical,keyCertSign,cRLSign" \
    >"$WORK/openssl.log" 2>&1 || e2e_fail "openssl could not make the authority: $(cat "$WORK/openssl.log")"
  SECURE_AUTHORITY_SPKI=$(openssl x509 -in "$tls/authority.pem" -pubkey -noout |
    openssl pkey -pubin -outform der | openssl dgst -sha256 -binary | base64)
}

# secure_sign NAME SUBJECT_ALT_NAME: a server's certificate from the authority, for that
# name (IP:127.0.0.1, DNS:elsewhere.test), in $WORK/tls/NAME/: fullchain.pem (the
# certificate and the authority's, as certbot writes it) and privkey.pem, for nginx.
secure_sign() {
  local folder=$WORK/tls/$1 alt=$2
  mkdir -p "$folder"
  (
    cd "$folder" &&
      openssl req -newkey ec -pkeyopt ec_paramgen_curve:P-256 -nodes -keyout privkey.pem -out server.csr \
        -subj "/CN=paletki test server" &&
      printf '%s\n' "subjectAltName=$alt" "basicConstraints=critical,CA:FALSE" \
        "keyUsage=critical,digitalSignature" "extendedKeyUsage=serverAuth" >server.ext &&
      openssl x509 -req -in server.csr -CA ../authority.pem -CAkey ../authority.key -set_serial "$RANDOM" \
        -days 2 -extfile server.ext -out server.pem &&
      cat server.pem ../authority.pem >fullchain.pem
  ) >"$WORK/openssl.log" 2>&1 || e2e_fail "openssl could not make the certificate: $(cat "$WORK/openssl.log")"
}

# secure_example_configuration PORT SITE RELAY CERTIFICATE: the example's server block with
# this machine's port, the site folder, the one relay (host:port) and the test's
# certificate (secure_sign's NAME).
secure_example_configuration() {
  local port=$1 site=$2 relay=$3 certificate=$4 example
  example="$(dirname "${BASH_SOURCE[0]}")/../../../online/server/nginx-example.conf"
  sed -E -e "/^ *#/d" -e "s|^( *)listen 443 |\1listen 127.0.0.1:$port |" \
    -e "s|/etc/letsencrypt/live/games\.example\.org/|$WORK/tls/$certificate/|" \
    -e "s|/var/www/paletki/|${site%/}/|" \
    -e "s|^( *)server 127\.0\.0\.1:8765;|\1server $relay;|" -e "/^ *server 127\.0\.0\.1:8766;/d" "$example"
}

# secure_start_nginx SITE RELAY CERTIFICATE: nginx on a free port of 127.0.0.1 (another one
# should a program take it first), the site at /paletki/, the relay (host:port) at
# /paletki/online, with that certificate (secure_sign's NAME); sets SECURE_SITE
# (https://127.0.0.1:PORT/paletki/). Ended with the test.
secure_start_nginx() {
  local site=$1 relay=$2 certificate=$3 prefix=$WORK/nginx-$3 attempt port deadline nginx_pid
  local nginx=/usr/sbin/nginx
  [[ -x $nginx ]] || nginx=$(command -v nginx) || e2e_fail "nginx is missing (tools/install-deps.sh --test installs it)"
  mkdir -p "$prefix"
  for attempt in 1 2 3 4 5; do
    port=$(node -e 'const s = require("net").createServer().listen(0, "127.0.0.1", () => {
      console.log(s.address().port); s.close(); });')
    {
      [[ $(id -u) == 0 ]] && echo "user root;"
      cat <<CONF
worker_processes 1;
daemon off;
master_process on;
pid $prefix/nginx.pid;
error_log $prefix/error.log warn;
events { worker_connections 256; }
http {
  access_log off;
  client_body_temp_path $prefix/body;
  proxy_temp_path $prefix/proxy;
  fastcgi_temp_path $prefix/fastcgi;
  uwsgi_temp_path $prefix/uwsgi;
  scgi_temp_path $prefix/scgi;
CONF
      secure_example_configuration "$port" "$site" "$relay" "$certificate"
      echo "}"
    } >"$prefix/nginx.conf"
    # Only the test's own paths: the example's own (a system's) would be outside $WORK.
    ! grep -E -q '(/etc/|/var/|:443 |:8766)' "$prefix/nginx.conf" ||
      e2e_fail "the example's shape changed: $(grep -E '(/etc/|/var/|:443 |:8766)' "$prefix/nginx.conf")"
    "$nginx" -p "$prefix" -c "$prefix/nginx.conf" 2>"$prefix/stderr" &
    nginx_pid=$!
    deadline=$((SECONDS + E2E_TIMEOUT))
    SECURE_SITE=https://127.0.0.1:$port/paletki/
    while kill -0 "$nginx_pid" 2>/dev/null; do
      if curl -sk -o /dev/null "$SECURE_SITE"; then
        E2E_SERVER_PIDS+=("$nginx_pid")
        return 0
      fi
      ((SECONDS < deadline)) || e2e_fail "nginx did not answer within ${E2E_TIMEOUT}s: $(cat "$prefix/error.log")"
      sleep 0.05
    done
    wait "$nginx_pid" 2>/dev/null || true
  done
  e2e_fail "nginx did not start: $(cat "$prefix/stderr" "$prefix/error.log" 2>/dev/null)"
}
