/* Every user draws keys and running numbers: the generators themselves hold no data, what a
   user may read or write is decided by the rights on the relations. Runs last, so that it
   covers the generators of every script before it. */

COMMIT;

SET TERM ^ ;

EXECUTE BLOCK
AS
  DECLARE NAME VARCHAR(63);
BEGIN
  FOR SELECT TRIM(RDB$GENERATOR_NAME) FROM RDB$GENERATORS WHERE COALESCE(RDB$SYSTEM_FLAG, 0) = 0 INTO :NAME DO
    EXECUTE STATEMENT 'GRANT USAGE ON GENERATOR "' || NAME || '" TO PUBLIC';
END^

SET TERM ; ^

COMMIT;
