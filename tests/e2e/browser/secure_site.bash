# Helpers for the tests of the secure path, on top of helpers.bash and online_helpers.bash:
# a certificate authority of the test's own (openssl) and a certificate it signed for
# 127.0.0.1, and Debian's nginx serving the site and the relay over TLS as
# online/server/nginx-example.conf does, with its names, paths and port made the test's:
# its own prefix in $WORK, a port from the system, never the system's service.

# secure_make_authority: the authority and the server's certificate in $WORK/tls/:
# authority.pem (what a client is to trust), fullchain.pem and privkey.pem (for nginx);
# sets SECURE_AUTHORITY_SPKI, the base64 SHA-256 of the authority's public key (Chromium's
# --ignore-certificate-errors-spki-list).
secure_make_authority() {
  local tls=$WORK/tls
  mkdir -p "$tls"
  (
    cd "$tls" &&
      openssl req -x509 -newkey ec -pkeyopt ec_paramgen_curve:P-256 -nodes -keyout authority.key \
        -out authority.pem -days 2 -subj "/CN=paletki test authority" \
        -addext "basicConstraints=critical,CA:TRUE" -addext "keyUsage=critical,keyCertSign,cRLSign" &&
      openssl req -newkey ec -pkeyopt ec_paramgen_curve:P-256 -nodes -keyout privkey.pem -out server.csr \
        -subj "/CN=127.0.0.1" &&
      printf '%s\n' "subjectAltName=IP:127.0.0.1" "basicConstraints=critical,CA:FALSE" \
        "keyUsage=critical,digitalSignature" "extendedKeyUsage=serverAuth" >server.ext &&
      openssl x509 -req -in server.csr -CA authority.pem -CAkey authority.key -set_serial 1 -days 2 \
        -extfile server.ext -out server.pem &&
      cat server.pem authority.pem >fullchain.pem
  ) >"$WORK/openssl.log" 2>&1 || e2e_fail "openssl could not make the certificates: $(cat "$WORK/openssl.log")"
  SECURE_AUTHORITY_SPKI=$(openssl x509 -in "$tls/authority.pem" -pubkey -noout |
    openssl pkey -pubin -outform der | openssl dgst -sha256 -binary | base64)
}

# secure_example_configuration PORT SITE RELAY: the example's server block with this
# machine's port, the site folder, the one relay (host:port) and the test's certificate.
secure_example_configuration() {
  local port=$1 site=$2 relay=$3 example
  example="$(dirname "${BASH_SOURCE[0]}")/../../../online/server/nginx-example.conf"
  sed -E -e "/^ *#/d" -e "s|^( *)listen 443 |\1listen 127.0.0.1:$port |" \
    -e "s|/etc/letsencrypt/live/games\.example\.org/|$WORK/tls/|" \
    -e "s|/var/www/paletki/|${site%/}/|" \
    -e "s|^( *)server 127\.0\.0\.1:8765;|\1server $relay;|" -e "/^ *server 127\.0\.0\.1:8766;/d" "$example"
}

# secure_start_nginx SITE RELAY: nginx on a free port of 127.0.0.1 (another one should a
# program take it first), the site at /paletki/, the relay (host:port) at /paletki/online;
# sets SECURE_SITE (https://127.0.0.1:PORT/paletki/) and NGINX_PID. Ended with the test.
secure_start_nginx() {
  local site=$1 relay=$2 prefix=$WORK/nginx attempt port deadline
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
      secure_example_configuration "$port" "$site" "$relay"
      echo "}"
    } >"$prefix/nginx.conf"
    # Only the test's own paths: the example's own (a system's) would be outside $WORK.
    ! grep -E -q '(/etc/|/var/|:443 |:8766)' "$prefix/nginx.conf" ||
      e2e_fail "the example's shape changed: $(grep -E '(/etc/|/var/|:443 |:8766)' "$prefix/nginx.conf")"
    "$nginx" -p "$prefix" -c "$prefix/nginx.conf" 2>"$prefix/stderr" &
    NGINX_PID=$!
    deadline=$((SECONDS + E2E_TIMEOUT))
    SECURE_SITE=https://127.0.0.1:$port/paletki/
    while kill -0 "$NGINX_PID" 2>/dev/null; do
      if curl -s --cacert "$WORK/tls/authority.pem" -o /dev/null "$SECURE_SITE"; then
        E2E_SERVER_PIDS+=("$NGINX_PID")
        return 0
      fi
      ((SECONDS < deadline)) || e2e_fail "nginx did not answer within ${E2E_TIMEOUT}s: $(cat "$prefix/error.log")"
      sleep 0.05
    done
    wait "$NGINX_PID" 2>/dev/null || true
  done
  e2e_fail "nginx did not start: $(cat "$prefix/stderr" "$prefix/error.log" 2>/dev/null)"
}
